// Fuzzes the media readers (ReadMediaFacts, and the placeholders' reading of MP3 tags).
//
// Seeds are the files the tests make: a JPEG with EXIF and XMP, a PNG, a FLAC with Vorbis
// comments, an M4A with tags, an MP4 video, an MP3 with ID3v2 and ID3v1. Each input is a seed
// mutated (bits flipped, bytes set, runs cut, doubled or inserted, the file cut short, two seeds
// spliced) and written under the name of some seed's kind, so every reader also meets the
// others' files. A reading must return, within a few seconds, without a fault and without
// writing to the terminal.
//
// Built with -DVELNOR_BUILD_FUZZ=ON (and the tests, which make the seeds) it runs for the seconds
// given as its argument (default 60), from a seed number given as the second. The input being
// read is kept in the work folder, so a fault leaves it there to be tried again
// (media_fuzz --file PATH).
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "metavars/media_placeholders.h"
#include "platform/media_facts.h"
#include "support/media_fixtures.h"

namespace {

using namespace velnor;

struct Seed {
  std::string extension;
  std::string bytes;
};

std::string g_work;
int g_quiet = -1;   // where the libraries' fds 1 and 2 lead while a reading runs
int g_stderr = -1;  // the real stderr, for findings

[[noreturn]] void Finding(const char* what) {
  dprintf(g_stderr, "media fuzz finding: %s\ninput kept as %s/input.*\n", what, g_work.c_str());
  std::abort();
}

void OnAlarm(int) {
  const char text[] = "media fuzz finding: a reading took longer than 10 s (input kept)\n";
  if (write(g_stderr, text, sizeof text - 1) < 0) {}
  std::abort();
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<Seed> MakeSeeds() {
  namespace m = velnor::test::media;
  m::PhotoTags photo = m::Camera("Canon", "EOS R6", 6);
  photo.dateTimeOriginal = "2019:08:07 06:05:04";
  photo.xmpCreateDate = "2018-01-02T03:04:05+08:00";
  m::WriteJpeg(g_work + "/seed.jpg", 640, 480, photo);
  const m::AudioTags tags{"Title", "Artist", "Album", "Pop", 3, 1977};
  m::WriteFlac(g_work + "/seed.flac", 125, tags);
  m::WriteM4a(g_work + "/seed.m4a", 3, tags);
  m::WriteMp4(g_work + "/seed.mp4", 640, 360, 90, 2, "2021-07-08T09:10:11.000000Z");
  // A PNG of 2 x 1 pixels: signature, IHDR, IDAT, IEND.
  const std::string png(
      "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0\x7b\x40\xe8\xdd"
      "\0\0\0\x0cIDATx\x9c" "c\xf8\xcf\xc0\0\0\x03\x01\x01\0\xc9\xfe\x92\xef"
      "\0\0\0\0IEND\xae\x42\x60\x82",
      69);
  std::string mp3 = std::string("ID3\3\0\0\0\0\0\x1c", 10) + std::string("TIT2\0\0\0\6\0\0\0Title", 16) +
                    std::string("TRCK\0\0\0\2\0\0\0" "3", 12) + std::string(400, '\xff');
  std::string v1(128, '\0');
  v1.replace(0, 3, "TAG");
  mp3 += v1;
  std::vector<Seed> seeds = {{"png", png}, {"mp3", mp3}};
  for (const char* ext : {"jpg", "flac", "m4a", "mp4"})
    seeds.push_back({ext, Slurp(g_work + "/seed." + ext)});
  return seeds;
}

std::string Mutate(const std::vector<Seed>& seeds, const Seed& seed, std::mt19937& random) {
  std::string s = seed.bytes;
  const int edits = 1 + static_cast<int>(random() % 8);
  for (int e = 0; e < edits && !s.empty(); ++e) {
    const std::size_t at = random() % s.size();
    const std::size_t len = 1 + random() % std::min<std::size_t>(64, s.size() - at);
    switch (random() % 8) {
      case 0: s[at] = static_cast<char>(s[at] ^ (1 << (random() % 8))); break;
      case 1: s[at] = "\x00\xff\x7f\x80\x01"[random() % 5]; break;
      case 2: s.erase(at, len); break;
      case 3: s.insert(at, s.substr(at, len)); break;
      case 4: s.insert(at, std::string(len, static_cast<char>(random()))); break;
      case 5: s.resize(at); break;
      case 6: {  // a size field made huge or zero
        for (std::size_t k = 0; k < 4 && at + k < s.size(); ++k)
          s[at + k] = random() % 2 ? '\xff' : '\0';
        break;
      }
      default: {
        const Seed& other = seeds[random() % seeds.size()];
        const std::size_t from = random() % (other.bytes.size() + 1);
        s.insert(at, other.bytes.substr(from, len));
      }
    }
  }
  return s;
}

void ReadOne(const std::string& path) {
  struct stat before_out, before_err;
  fstat(1, &before_out);
  fstat(2, &before_err);
  alarm(10);
  ReadMediaFacts(path, kAllMediaFacts);
  ReadPlaceholderFacts(path, kAllMediaFacts);
  alarm(0);
  struct stat after_out, after_err;
  fstat(1, &after_out);
  fstat(2, &after_err);
  if (after_out.st_size != before_out.st_size || after_err.st_size != before_err.st_size)
    Finding("a library wrote to the terminal");
}

}  // namespace

int main(int argc, char** argv) {
  g_stderr = dup(2);
  char name[] = "/tmp/velnor-media-fuzz-XXXXXX";
  if (!mkdtemp(name)) return 1;
  g_work = name;
  signal(SIGALRM, OnAlarm);
  // Whatever a library would print goes to a file the fuzzer watches.
  g_quiet = open((g_work + "/terminal").c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_APPEND, 0600);
  if (argc > 2 && std::string(argv[1]) == "--file") {
    dup2(g_quiet, 1), dup2(g_quiet, 2);
    ReadOne(argv[2]);
    dprintf(g_stderr, "media fuzz: the input gives no finding\n");
    return 0;
  }
  const std::vector<Seed> seeds = MakeSeeds();
  dup2(g_quiet, 1), dup2(g_quiet, 2);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  std::mt19937 random(argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : std::random_device{}());
  const auto start = std::chrono::steady_clock::now();
  const auto until = start + std::chrono::seconds(seconds);
  long runs = 0;
  double slowest = 0;
  while (std::chrono::steady_clock::now() < until) {
    const Seed& seed = seeds[random() % seeds.size()];
    const Seed& named = random() % 4 ? seed : seeds[random() % seeds.size()];
    const std::string path = g_work + "/input." + named.extension;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Mutate(seeds, seed, random);
    const auto t0 = std::chrono::steady_clock::now();
    ReadOne(path);
    slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    std::remove(path.c_str());
    ++runs;
  }
  dprintf(g_stderr, "media fuzz: %ld inputs in %d s, slowest reading %.3f s, no finding\n", runs,
          seconds, slowest);
  std::system(("rm -rf '" + g_work + "'").c_str());
  return 0;
}
