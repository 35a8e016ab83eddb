// Tags written here are read by an independent ID3 implementation (python3-mutagen) and the
// other way round. Skipped only where python3 or mutagen is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/fs.h"
#include "platform/text.h"
#include "support/test_support.h"
#include "tags/id3v2.h"

namespace velnor {
namespace {

using test::ReadFile;
using test::TempDir;

const char* const kScript = R"PY(
import hashlib, sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, TRCK, TCON, COMM, USLT, APIC, TXXX
from mutagen.mp3 import MP3

PICTURE = b"\x89PNG\r\n\x1a\n" + bytes(range(256)) * 40

def hexof(enc, text):
    return text.encode("latin-1" if enc == 0 else "utf-8").hex()

def write(path, version):
    enc = 1 if version == 3 else 3
    t = ID3()
    t.add(TIT2(encoding=enc, text=["\u6b4c\u540d Song"]))
    t.add(TPE1(encoding=enc, text=["\u6f14\u5531 \U0001f600"]))
    t.add(TALB(encoding=enc, text=["Album"]))
    t.add(TDRC(encoding=enc, text=["2001"]))
    t.add(TRCK(encoding=enc, text=["3/12"]))
    t.add(TCON(encoding=enc, text=["Rock"]))
    t.add(COMM(encoding=enc, lang="eng", desc="d", text=["\u6ce8\u91ca"]))
    t.add(USLT(encoding=enc, lang="eng", desc="", text="\u6b4c\u8bcd"))
    t.add(TXXX(encoding=enc, desc="key", text=["\u503c"]))
    t.add(APIC(encoding=enc, mime="image/png", type=3, desc="\u5c01\u9762", data=PICTURE))
    t.save(path, v2_version=version)

def write_latin(path):
    # Encoding 0 as the format means it: ISO-8859-1, bytes of 0x80 and up before digits.
    t = ID3()
    t.add(TIT2(encoding=0, text=["Title"]))
    t.add(TPE1(encoding=0, text=["\u00a31 Fish Man"]))
    t.add(TALB(encoding=0, text=["Caf\u00e9 2\u00b0 \u00bd1"]))
    t.add(COMM(encoding=0, lang="eng", desc="iTunNORM", text=[" 0000021C 00000234"]))
    t.save(path, v2_version=3)

def dump(path, audio_path):
    t = ID3(path, translate=False)
    print("V", t.version[1])
    for f in t.values():
        fid = f.FrameID
        if fid == "APIC":
            print("P", f.mime, int(f.type), f.desc.encode("utf-8").hex(),
                  "same" if f.data == PICTURE else "differs")
        elif fid in ("COMM", "USLT"):
            text = f.text if isinstance(f.text, str) else "\0".join(f.text)
            print("C", fid, int(f.encoding), f.lang, f.desc or "-", hexof(f.encoding, text))
        elif fid == "WXXX":
            print("U", f.url)
        elif fid == "TXXX":
            print("X", f.desc, hexof(f.encoding, "\0".join(f.text)))
        elif hasattr(f, "text"):
            print("T", fid, int(f.encoding), hexof(f.encoding, "\0".join(str(x) for x in f.text)))
    data = open(path, "rb").read()
    size = 10 + ((data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9])
    print("A", "same" if data[size:] == open(audio_path, "rb").read() else "differs")
    print("L", round(MP3(path).info.length, 2))

if sys.argv[1] == "write":
    write(sys.argv[2], int(sys.argv[3]))
elif sys.argv[1] == "latin":
    write_latin(sys.argv[2])
else:
    dump(sys.argv[2], sys.argv[3])
)PY";

// MPEG-1 layer III frames at 128 kbit/s and 44.1 kHz, silent.
std::string Audio() {
  // Each frame is 4 header bytes plus 413 zeros, 417 bytes in all, the unpadded size at this rate
  // (144 × 128000 / 44100, truncated). 40 frames of 1152 samples last 46080 / 44100 ≈ 1.045 s,
  // hence "L 1.04".
  std::string frame = std::string("\xff\xfb\x90\x00", 4) + std::string(413, '\0');
  std::string out;
  for (int i = 0; i < 40; ++i) out += frame;
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Lower-case, as Python's bytes.hex() prints, so expected and dumped hex compare as plain text.
  for (unsigned char c : bytes) out += digits[c >> 4], out += digits[c & 15];
  return out;
}

class Id3Interop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first interpreter that can import mutagen wins; if none can, the test is skipped in
    // SetUp before its body runs.
    for (const char* candidate : {"/usr/bin/python3", "python3"}) {
      std::string probe = std::string(candidate) + " -c 'import mutagen' >/dev/null 2>&1";
      if (std::system(probe.c_str()) == 0) {
        python_ = candidate;
        break;
      }
    }
    if (python_.empty()) GTEST_SKIP() << "python3 with mutagen is not installed";
    script_ = dir_.File("interop.py", kScript);
    audio_ = dir_.File("audio.bin", Audio());
  }

  // Runs the script; its standard output.
  std::string Run(const std::string& args) {
    std::string out = dir_.path() + "/out.txt";
    std::string cmd =
        python_ + " " + ToDiskPath(script_) + " " + args + " > " + ToDiskPath(out) + " 2>&1";
    // Standard error goes to the same file, so a Python traceback appears in the failure message.
    int status = std::system(cmd.c_str());
    std::string text = ReadFile(out);
    EXPECT_EQ(status, 0) << text;
    return text;
  }
  std::string Dump(const std::string& path) {
    return Run("dump " + ToDiskPath(path) + " " + ToDiskPath(audio_));
  }
  static bool Has(const std::string& dump, const std::string& line) {
    // Newlines on both sides match whole lines only, the first line included: "T TRCK 0 34" is not
    // found in a line "T TRCK 0 3433".
    return ("\n" + dump).find("\n" + line + "\n") != std::string::npos;
  }

  TempDir dir_;
  std::string python_, script_, audio_;
};

TEST_F(Id3Interop, TagsWrittenHereReadThere) {
  std::string path = dir_.File("ours.mp3", Audio());
  Id3v2Tag t;
  // The field indexes map to frames as the dump checks show: 1 TIT2, 2 TPE1, 5 TALB, 6 both TYER
  // and TDRC, 7 COMM, 8 USLT, 9 TRCK, 10 TCON (17 is written as "(17)"), and 11 WXXX.
  t.field[1] = "歌名 Title";
  t.field[2] = "演唱 😀";
  t.field[5] = "Album";
  t.field[6] = "2009";
  t.field[7] = "注释";
  t.field[8] = "歌词";
  t.field[9] = "7";
  t.field[10] = "17";
  t.field[11] = "http://example.invalid/";
  ASSERT_TRUE(WriteId3v2(path, t));
  std::string d = Dump(path);
  EXPECT_TRUE(Has(d, "V 3")) << d;
  // Non-ASCII texts in UTF-16, which other readers decode as this program does; ASCII ones
  // stay single-byte.
  EXPECT_TRUE(Has(d, "T TIT2 1 " + Hex(GbToUtf8("歌名 Title")))) << d;
  EXPECT_TRUE(Has(d, "T TPE1 1 " + Hex(GbToUtf8("演唱 😀")))) << d;
  EXPECT_TRUE(Has(d, "T TALB 0 " + Hex("Album"))) << d;
  EXPECT_TRUE(Has(d, "T TYER 0 " + Hex("2009"))) << d;
  EXPECT_TRUE(Has(d, "T TDRC 0 " + Hex("2009"))) << d;
  EXPECT_TRUE(Has(d, "T TRCK 0 " + Hex("7"))) << d;
  EXPECT_TRUE(Has(d, "T TCON 0 " + Hex("(17)"))) << d;
  // Comment and lyrics go out with language "chi" and an empty description, which the dump prints
  // as "-".
  EXPECT_TRUE(Has(d, "C COMM 1 chi - " + Hex(GbToUtf8("注释")))) << d;
  EXPECT_TRUE(Has(d, "C USLT 1 chi - " + Hex(GbToUtf8("歌词")))) << d;
  EXPECT_TRUE(Has(d, "U http://example.invalid/")) << d;
  EXPECT_TRUE(Has(d, "A same")) << d;
  EXPECT_TRUE(Has(d, "L 1.04")) << d;  // the MPEG frames are found right after the tag
}

TEST_F(Id3Interop, TagsWrittenThereReadAndRewrittenHere) {
  // Both versions must read back to the same texts, though one stores them in UTF-16 and the other
  // in UTF-8.
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    std::string path = dir_.File("theirs.mp3", Audio());
    Run("write " + ToDiskPath(path) + " " + std::to_string(version));
    Id3v2Tag t;
    ASSERT_TRUE(ReadId3v2(path, t));
    EXPECT_EQ(t.field[1], "歌名 Song");
    EXPECT_EQ(t.field[2], "演唱 😀");
    EXPECT_EQ(t.field[5], "Album");
    EXPECT_EQ(t.field[6], "2001");
    EXPECT_EQ(t.field[7], "注释");
    EXPECT_EQ(t.field[8], "歌词");
    EXPECT_EQ(t.field[9], "3/12");
    EXPECT_EQ(t.field[10], "Rock");

    t.field[1] = "新";
    t.field[9] = "4";
    ASSERT_TRUE(WriteId3v2(path, t));
    std::string d = Dump(path);
    // Whatever version was read, the rewrite is expected as v2.3.
    EXPECT_TRUE(Has(d, "V 3")) << d;
    EXPECT_TRUE(Has(d, "T TIT2 1 " + Hex(GbToUtf8("新")))) << d;
    EXPECT_TRUE(Has(d, "T TRCK 0 " + Hex("4"))) << d;
    // Untouched, so still in its own encoding (2.4's UTF-8 has no place in 2.3: UTF-16).
    EXPECT_TRUE(Has(d, "T TCON 1 " + Hex(GbToUtf8("Rock")))) << d;
    EXPECT_TRUE(Has(d, "C COMM 1 eng d " + Hex(GbToUtf8("注释")))) << d;
    EXPECT_TRUE(Has(d, "P image/png 3 " + Hex(GbToUtf8("封面")) + " same")) << d;
    EXPECT_TRUE(Has(d, "X key " + Hex(GbToUtf8("值")))) << d;
    EXPECT_TRUE(Has(d, "A same")) << d;
    Id3v2Tag back;
    ASSERT_TRUE(ReadId3v2(path, back));
    // The reread tag must equal the edited one once field[0] is set to "ID3", the value the reread
    // tag is expected to hold there.
    t.field[0] = "ID3";
    EXPECT_EQ(back, t);
  }
}

// Latin-1 texts of another program ("£1" looks like the start of a GB18030 four-byte
// character) survive a rewrite of another field, and undo, byte for byte; the comment with a
// description survives every round.
TEST_F(Id3Interop, LatinTextsOfOthersSurviveRewritesAndUndo) {
  std::string path = dir_.File("latin.mp3", Audio());
  Run("latin " + ToDiskPath(path));
  // The escape and the digit are separate literals so that '1' is not read as another hex digit of
  // the escape; the same holds for "\xBD" "1".
  const std::string artist = "T TPE1 0 " + Hex("\xA3" "1 Fish Man");
  const std::string album = "T TALB 0 " + Hex("Caf\xE9 2\xB0 \xBD" "1");
  const std::string norm = "C COMM 0 eng iTunNORM " + Hex(" 0000021C 00000234");
  Id3v2Tag recorded;
  // The tag as mutagen wrote it, kept for RestoreId3v2 after the rewrites.
  ASSERT_TRUE(ReadId3v2(path, recorded));
  // The second round rewrites a file this program already wrote, so the kept Latin-1 bytes must
  // also survive a rewrite of its own output.
  for (const char* title : {"歌名", "歌名 2"}) {
    Id3v2Tag t;
    ASSERT_TRUE(ReadId3v2(path, t));
    t.field[1] = title;
    ASSERT_TRUE(WriteId3v2(path, t));
    std::string d = Dump(path);
    EXPECT_TRUE(Has(d, "T TIT2 1 " + Hex(GbToUtf8(title)))) << d;
    EXPECT_TRUE(Has(d, artist)) << d;
    EXPECT_TRUE(Has(d, album)) << d;
    EXPECT_TRUE(Has(d, norm)) << d;
  }
  ASSERT_TRUE(RestoreId3v2(path, recorded));
  std::string d = Dump(path);
  // After the restore the title is back in encoding 0, as mutagen wrote it.
  EXPECT_TRUE(Has(d, "T TIT2 0 " + Hex("Title"))) << d;
  EXPECT_TRUE(Has(d, artist)) << d;
  EXPECT_TRUE(Has(d, album)) << d;
  EXPECT_TRUE(Has(d, norm)) << d;
  EXPECT_TRUE(Has(d, "A same")) << d;

  // A changed Latin-1 text goes back under encoding 0 as the bytes it was read as.
  Id3v2Tag t = recorded;
  t.field[2] = recorded.field[2] + " II";
  ASSERT_TRUE(WriteId3v2(path, t));
  // The old bytes are kept and " II" is appended, so the expected line is the old one with the hex
  // of " II" added.
  EXPECT_TRUE(Has(Dump(path), artist + Hex(" II"))) << Dump(path);
}

}  // namespace
}  // namespace velnor
