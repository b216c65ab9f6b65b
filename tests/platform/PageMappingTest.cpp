/*
 * Maps one block of memory through several views at once and checks that they share bytes, then
 * that handles and views are released independently and just once. Malformed requests must come
 * back as a null view, the no-handle value or false.
 */
#include "platform/PageMapping.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <unistd.h>

namespace tdm::platform {
namespace {

TEST(PageMappingTest, ViewsOfOneMappingShareTheirBytes) {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const OsHandle mapping = CreatePagefileMapping(static_cast<std::uint32_t>(4 * page));
    ASSERT_NE(mapping, kNoOsHandle);

    auto* writer = static_cast<unsigned char*>(MapFileView(mapping, true, 0, 4 * page));
    auto* whole = static_cast<unsigned char*>(MapFileView(mapping, false, 0, 0));
    // This view starts one page in, so its byte 10 is byte page + 10 of the other two.
    auto* second_page = static_cast<unsigned char*>(MapFileView(mapping, true, static_cast<std::uint32_t>(page), page));
    ASSERT_NE(writer, nullptr);
    ASSERT_NE(whole, nullptr);
    ASSERT_NE(second_page, nullptr);

    EXPECT_EQ(whole[4 * page - 1], 0) << "a new mapping is zero-filled and size 0 maps to the end";
    std::memcpy(writer + page, "tile", 4);
    EXPECT_EQ(std::memcmp(whole + page, "tile", 4), 0);
    EXPECT_EQ(std::memcmp(second_page, "tile", 4), 0);
    second_page[10] = 0x5A;
    EXPECT_EQ(writer[page + 10], 0x5A);

    // Views outlive the handle.
    EXPECT_TRUE(CloseOsHandle(mapping));
    // The second close must fail although three views are still mapped; the view read below shows
    // that they keep the memory alive.
    EXPECT_FALSE(CloseOsHandle(mapping));
    EXPECT_EQ(whole[page + 10], 0x5A);

    EXPECT_TRUE(UnmapFileView(second_page));
    EXPECT_FALSE(UnmapFileView(second_page)) << "a view is unmapped once";
    EXPECT_TRUE(UnmapFileView(whole));
    EXPECT_TRUE(UnmapFileView(writer));
}

TEST(PageMappingTest, BadRequestsFailCleanly) {
    EXPECT_EQ(CreatePagefileMapping(0), kNoOsHandle);
    EXPECT_EQ(MapFileView(kNoOsHandle, true, 0, 16), nullptr);

    const OsHandle mapping = CreatePagefileMapping(8192);
    ASSERT_NE(mapping, kNoOsHandle);
    EXPECT_EQ(MapFileView(mapping, true, 100, 16), nullptr) << "offset not on a page boundary";
    // With 4 KiB pages 8192 is a valid page boundary, so this request fails on the size: 8192 -
    // 8192 leaves 0 bytes to map.
    EXPECT_EQ(MapFileView(mapping, true, 8192, 0), nullptr) << "nothing left behind the offset";
    int on_stack = 0;
    EXPECT_FALSE(UnmapFileView(&on_stack));
    EXPECT_FALSE(UnmapFileView(nullptr));
    EXPECT_TRUE(CloseOsHandle(mapping));
    EXPECT_FALSE(CloseOsHandle(kNoOsHandle));
}

}  // namespace
}  // namespace tdm::platform
