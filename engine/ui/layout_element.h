#pragma once
// Overrides the layout sizes of its rect, or takes the rect out of its parent's layout
// (ignoreLayout). Every size starts at -1, which leaves that size to the other elements of
// the rect; its priority of 1 beats the built-in sizes of images, texts and groups.
#include "engine/core/behaviour.h"
#include "engine/ui/layout_interfaces.h"

namespace engine {

template <class C>
class Declaration;

class LayoutElement : public MonoBehaviour, public ILayoutElement, public ILayoutIgnorer {
  ENGINE_OBJECT(LayoutElement, MonoBehaviour)

 public:
  bool ignoreLayout() const override { return m_IgnoreLayout; }
  void set_ignoreLayout(bool v) { Set(m_IgnoreLayout, v); }

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return m_MinWidth; }
  void set_minWidth(float v) { Set(m_MinWidth, v); }
  float minHeight() const override { return m_MinHeight; }
  void set_minHeight(float v) { Set(m_MinHeight, v); }
  float preferredWidth() const override { return m_PreferredWidth; }
  void set_preferredWidth(float v) { Set(m_PreferredWidth, v); }
  float preferredHeight() const override { return m_PreferredHeight; }
  void set_preferredHeight(float v) { Set(m_PreferredHeight, v); }
  float flexibleWidth() const override { return m_FlexibleWidth; }
  void set_flexibleWidth(float v) { Set(m_FlexibleWidth, v); }
  float flexibleHeight() const override { return m_FlexibleHeight; }
  void set_flexibleHeight(float v) { Set(m_FlexibleHeight, v); }
  int layoutPriority() const override { return m_LayoutPriority; }
  void set_layoutPriority(int v) { Set(m_LayoutPriority, v); }

  void OnEnable() override;
  void OnDisable() override;

  static void Declare(Declaration<LayoutElement>& d);

 private:
  template <class T>
  void Set(T& current, T value) {
    if (current == value) return;
    current = value;
    SetDirty();
  }
  void SetDirty();

  bool m_IgnoreLayout = false;
  float m_MinWidth = -1.0f;
  float m_MinHeight = -1.0f;
  float m_PreferredWidth = -1.0f;
  float m_PreferredHeight = -1.0f;
  float m_FlexibleWidth = -1.0f;
  float m_FlexibleHeight = -1.0f;
  int m_LayoutPriority = 1;
};

}  // namespace engine
