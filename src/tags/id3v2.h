// The ID3v2 tag at the start of an MP3 file.
#pragma once

#include <string>
#include <string_view>

#include "tags/id3_tag.h"

namespace velnor {

// True when the file starts with an ID3v2 tag that fits in the file; field 0 becomes "ID3" and
// the fields whose frames are present are filled (others keep their value), each with its
// origin. Versions 2.2, 2.3 and 2.4 are read by walking their frames; text in ISO-8859-1/GBK,
// UTF-16 and UTF-8 becomes internal text (encoding 0 is taken as GBK, as files tagged on
// Chinese systems hold it). A genre given as a number ("(17)", "17") reads as "17", a name as
// the name. Comments, lyrics and links are read from the frame without a description, else
// from the first one.
bool ReadId3v2(std::string_view path, Id3v2Tag& tag);

// Writes fields 1 to 13 as a new ID3v2.3 tag in front of the audio, replacing the old tag.
// A field that still has the text it was read with keeps its frames byte for byte; a changed
// field gets a new frame: ASCII under encoding 0, other text as UTF-16 with a byte-order mark,
// bytes that are no GB18030 text (read from a Latin-1 frame) as they were under encoding 0.
// Every frame of the old tag that belongs to no field (pictures, other texts, comments with a
// description) is kept, after the fields' frames. False, with the file untouched, when
// nothing would be in the tag, when an old tag claims more bytes than the file has, when the
// file is read-only, or when it cannot be written. The file is rewritten through a temporary
// file renamed over it.
bool WriteId3v2(std::string_view path, const Id3v2Tag& tag);

// Removes the file's ID3v2 tag, frames and padding included (undo of a write into a file that
// had none). True when the file has no tag afterwards.
bool RemoveId3v2(std::string_view path);

// Puts back a tag recorded by ReadId3v2 before a change (undo): a record of a file that had no
// tag (field 0 empty) removes the tag, any other record is written, its fields' frames as
// they were read.
bool RestoreId3v2(std::string_view path, const Id3v2Tag& recorded);

// Drops leading zero bytes, then takes the bytes up to the next zero byte (or the end).
std::string FrameText(std::string_view bytes);

}  // namespace velnor
