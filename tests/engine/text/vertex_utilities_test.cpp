/*
 * Checks edits of text vertex data: tinting colours, swapping and sorting character quads, and
 * copying whole mesh infos. A quad is four consecutive vertices, and its positions, two uv sets
 * and colours have to move together. Numbered stamps a quad's number into all four arrays, and
 * QuadOrder reads the numbers back after an edit, so a test compares plain lists such as 2, 1, 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/math/color.h"
#include "engine/text/text_info.h"

using namespace engine;

namespace {

// `quads` quads whose every field carries its quad number, so moves are easy to read.
TMP_MeshInfo Numbered(int quads) {
  TMP_MeshInfo m;
  for (int q = 0; q < quads; ++q)
    for (int k = 0; k < 4; ++k) {
      // y holds the corner number, so a quad with its corners shuffled is told from one moved
      // whole.
      m.vertices.push_back(Vector3(static_cast<float>(q), static_cast<float>(k), 0));
      m.uvs0.push_back(Vector2(static_cast<float>(q), 0));
      m.uvs2.push_back(Vector2(0, static_cast<float>(q)));
      m.colors32.push_back(Color32(static_cast<uint8_t>(q), 0, 0, 255));
    }
  return m;
}

// The quad number each array holds at quad i, checked to agree across the four arrays.
std::vector<int> QuadOrder(const TMP_MeshInfo& m) {
  std::vector<int> order;
  for (size_t q = 0; q < m.vertices.size() / 4; ++q) {
    const int n = static_cast<int>(m.vertices[q * 4].x);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(m.vertices[q * 4 + k], Vector3(static_cast<float>(n), static_cast<float>(k), 0));
      EXPECT_EQ(m.uvs0[q * 4 + k].x, n);
      EXPECT_EQ(m.uvs2[q * 4 + k].y, n);
      EXPECT_EQ(m.colors32[q * 4 + k].r, n);
    }
    order.push_back(n);
  }
  return order;
}

TEST(Color32Tint, ScalesAllFourChannelsClampsAndTruncates) {
  // Products are cut, not rounded: 255 x 0.75 = 191.25 gives 191, and 191 x 1.33333 = 254.67 gives
  // 254. A factor that is not a number gives 0.
  struct Case {
    Color32 in;
    float factor;
    Color32 out;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const Case& c : std::vector<Case>{
           {{255, 255, 255, 255}, 0.75f, {191, 191, 191, 191}},
           {{191, 191, 191, 191}, 1.33333f, {254, 254, 254, 254}},
           {{200, 100, 10, 0}, 2.0f, {255, 200, 20, 0}},
           {{200, 100, 10, 255}, -1.0f, {0, 0, 0, 0}},
           {{3, 5, 7, 9}, 0.5f, {1, 2, 3, 4}},
           {{3, 5, 7, 9}, nan, {0, 0, 0, 0}},
       })
    EXPECT_EQ(c.in.Tint(c.factor), c.out) << c.in.ToString() << " x " << c.factor;
}

TEST(TMP_MeshInfo, SwapVertexDataExchangesTwoWholeQuadsAndRejectsQuadsOutside) {
  TMP_MeshInfo m = Numbered(3);
  // The arguments are first-vertex indices, so 0 and 8 name quads 0 and 2.
  m.SwapVertexData(0, 8);
  EXPECT_EQ(QuadOrder(m), (std::vector<int>{2, 1, 0}));
  m.SwapVertexData(4, 4);
  EXPECT_EQ(QuadOrder(m), (std::vector<int>{2, 1, 0}));
  // Three quads hold vertices 0 to 11: 9 leaves no room for four vertices, -4 lies before the
  // start and 12 past the end.
  for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 9}, {-4, 0}, {12, 0}})
    EXPECT_THROW(m.SwapVertexData(a, b), ArgumentOutOfRangeException) << a << " " << b;
  EXPECT_EQ(QuadOrder(m), (std::vector<int>{2, 1, 0}));  // a refused swap changes nothing
}

TEST(TMP_MeshInfo, SortGeometryPutsOldQuadOrderIAtIAndRejectsUnknownQuads) {
  TMP_MeshInfo m = Numbered(4);
  m.SortGeometry({2, 0, 3, 1});
  EXPECT_EQ(QuadOrder(m), (std::vector<int>{2, 0, 3, 1}));
  // The order refers to current places, not to the stamped numbers: place 0 takes what stood at
  // place 1, number 0.
  m.SortGeometry({1, 0});  // a shorter order leaves the tail where it was
  EXPECT_EQ(QuadOrder(m), (std::vector<int>{0, 2, 3, 1}));
  EXPECT_THROW(m.SortGeometry({0, 4}), ArgumentOutOfRangeException);
  EXPECT_THROW(m.SortGeometry({0, 1, 2, 3, 0}), ArgumentOutOfRangeException);
  EXPECT_EQ(QuadOrder(m), (std::vector<int>{0, 2, 3, 1}));
}

TEST(TMP_TextInfo, CopyMeshInfoVertexDataIsOneOwnedDeepCopyRefreshedByEachCall) {
  TMP_TextInfo info;
  info.meshInfo = {Numbered(2), Numbered(1)};
  std::vector<TMP_MeshInfo>& first = info.CopyMeshInfoVertexData();
  ASSERT_EQ(first.size(), 2u);
  const Vector3* storage = first[0].vertices.data();
  info.meshInfo[0].vertices[0] = Vector3(9, 9, 9);
  EXPECT_EQ(first[0].vertices[0], Vector3(0, 0, 0));  // deep: edits of the info stay out
  // Both names refer to the same vector, so a caller holding the earlier reference sees the
  // refreshed data too.
  std::vector<TMP_MeshInfo>& second = info.CopyMeshInfoVertexData();
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(second[0].vertices.data(), storage);  // storage reused
  EXPECT_EQ(second[0].vertices[0], Vector3(9, 9, 9));
  EXPECT_EQ(second[1].colors32, info.meshInfo[1].colors32);
  info.meshInfo.pop_back();
  EXPECT_EQ(info.CopyMeshInfoVertexData().size(), 1u);
}

}  // namespace
