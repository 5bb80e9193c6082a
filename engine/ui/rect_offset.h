/*
 * Keeps four edge insets and sums them per axis; values are stored as given, so negative ones pass
 * through.
 */
#pragma once
// Insets of a rectangle in whole pixels (a layout group's padding).

namespace engine {

// Forward declared so that users of this header need not include the declaration machinery.
template <class C>
class Declaration;

class RectOffset {
 public:
  RectOffset() = default;
  // The order is left, right, top, bottom, not clockwise.
  RectOffset(int left, int right, int top, int bottom) : m_Left(left), m_Right(right), m_Top(top), m_Bottom(bottom) {}

  int left() const { return m_Left; }
  void set_left(int v) { m_Left = v; }
  int right() const { return m_Right; }
  void set_right(int v) { m_Right = v; }
  int top() const { return m_Top; }
  void set_top(int v) { m_Top = v; }
  int bottom() const { return m_Bottom; }
  void set_bottom(int v) { m_Bottom = v; }
  int horizontal() const { return m_Left + m_Right; }
  int vertical() const { return m_Top + m_Bottom; }

  bool operator==(const RectOffset&) const = default;

  static void Declare(Declaration<RectOffset>& d);

 private:
  int m_Left = 0;
  int m_Right = 0;
  int m_Top = 0;
  int m_Bottom = 0;
};

}  // namespace engine
