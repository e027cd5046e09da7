#include "ui/choose_file_icon.h"

#include <gtest/gtest.h>

#include <cstring>

namespace quorvane::ui {
namespace {

template <typename T>
T At(std::size_t offset) {
  T value;
  std::memcpy(&value, kChooseFileIconData + offset, sizeof value);
  return value;
}

TEST(ChooseFileIcon, OneSixteenPixelImageOf24Bits) {
  ASSERT_EQ(kChooseFileIconSize, 894u);
  EXPECT_EQ(At<WORD>(0), 0);  // reserved
  EXPECT_EQ(At<WORD>(2), 1);  // an icon
  EXPECT_EQ(At<WORD>(4), 1);  // one image
  EXPECT_EQ(kChooseFileIconData[6], 16);
  EXPECT_EQ(kChooseFileIconData[7], 16);
  EXPECT_EQ(At<WORD>(6 + 6), 24);
  EXPECT_EQ(At<DWORD>(6 + 8), 894u - 22u);
  EXPECT_EQ(At<DWORD>(6 + 12), 22u);
  BITMAPINFOHEADER header = At<BITMAPINFOHEADER>(22);
  EXPECT_EQ(header.biWidth, 16);
  EXPECT_EQ(header.biHeight, 32);  // colour rows and mask rows
  EXPECT_EQ(header.biBitCount, 24);
}

TEST(ChooseFileIcon, BecomesAnIconWithAMask) {
  HICON icon = CreateChooseFileIcon();
  ASSERT_NE(icon, nullptr);
  ICONINFO info = {};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  BITMAP colour = {}, mask = {};
  ASSERT_NE(info.hbmColor, nullptr);
  GetObjectA(info.hbmColor, sizeof colour, &colour);
  GetObjectA(info.hbmMask, sizeof mask, &mask);
  EXPECT_EQ(colour.bmWidth, 16);
  EXPECT_EQ(colour.bmHeight, 16);
  EXPECT_EQ(mask.bmWidth, 16);
  EXPECT_EQ(mask.bmBitsPixel, 1);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);
}

// Folder pixels are opaque, the corners transparent: the picture is a
// folder on a clear background, not a filled square.
TEST(ChooseFileIcon, CornersAreTransparent) {
  const unsigned char* mask = kChooseFileIconData + 22 + 40 + 16 * 16 * 3;
  auto transparent = [&](int x, int y) {  // y from the top; rows are stored bottom-up
    return (mask[(15 - y) * 4 + x / 8] & (0x80 >> (x % 8))) != 0;
  };
  EXPECT_TRUE(transparent(0, 0));
  EXPECT_TRUE(transparent(15, 0));
  EXPECT_TRUE(transparent(15, 15));
  EXPECT_FALSE(transparent(8, 8));
}

}  // namespace
}  // namespace quorvane::ui
