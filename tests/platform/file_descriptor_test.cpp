#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/fs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

TEST(FileDescriptor, ReadsOnThroughShortReadsToTheEnd) {
  // A pipe hands out what has been written so far: each read comes back short.
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  FileDescriptor in(ends[0]);
  std::thread writer([fd = ends[1]] {
    FileDescriptor out(fd);
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(out.WriteAll(std::string(1000, static_cast<char>('a' + i))));
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  char first[3000];
  EXPECT_EQ(in.Read(first, sizeof first), 3000);
  EXPECT_EQ(first[2999], 'c');
  std::string rest;
  EXPECT_TRUE(in.ReadToEnd(rest));
  writer.join();
  EXPECT_EQ(rest, std::string(1000, 'd') + std::string(1000, 'e'));
}

TEST(FileDescriptor, WholeAndPositionedTransfersAndOneClose) {
  test::TempDir dir;
  std::string disk = ToDiskPath(dir.path() + "/f");
  FileDescriptor fd = FileDescriptor::Open(disk, O_RDWR | O_CREAT, 0600);
  ASSERT_TRUE(fd.valid());
  std::string big(300000, 'x');  // larger than one transfer of the loops
  ASSERT_TRUE(fd.WriteAll(big));
  ASSERT_TRUE(fd.WriteAllAt("HEAD", 0));
  char head[6] = {};
  EXPECT_EQ(fd.ReadAt(head, 6, 0), 6);
  EXPECT_EQ(std::string(head, 6), "HEADxx");
  EXPECT_EQ(fd.ReadAt(head, 6, static_cast<std::int64_t>(big.size()) - 2), 2);  // the end
  ASSERT_EQ(lseek(fd.get(), 0, SEEK_SET), 0);
  std::string all;
  EXPECT_TRUE(fd.ReadToEnd(all));
  EXPECT_EQ(all.size(), big.size());

  // Moving hands the descriptor on; only the last owner closes it, once.
  int raw = fd.get();
  FileDescriptor moved = std::move(fd);
  EXPECT_FALSE(fd.valid());
  EXPECT_EQ(moved.get(), raw);
  EXPECT_TRUE(moved.Close());
  EXPECT_FALSE(moved.valid());
  EXPECT_EQ(fcntl(raw, F_GETFD), -1);

  EXPECT_FALSE(FileDescriptor::Open(disk + "-missing", O_RDONLY).valid());
}

}  // namespace
}  // namespace velnor
