#pragma once
// The engine core in one include, for game code.
#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/events.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
