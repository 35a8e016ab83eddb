// Tab 9: MP3 tags read into new names, written, converted, or copied between ID3v1 and ID3v2.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/folder_handles.h"
#include "rules/convert_rule.h"
#include "rules/rule.h"
#include "tags/id3_read.h"
#include "tags/id3_tag.h"

namespace velnor {

enum TagOperation : int { kTagRead = 0, kTagWrite = 1, kTagConvert = 2, kTagCopy = 3 };
enum TagCopyKind : int { kTagCopy1To2 = 0, kTagCopy2To1 = 1, kTagSwap = 2, kTagComplement = 3 };

// Field N (1-13, the Id3v2Tag index) is given `text`.
struct TagWritePair {
  int field = 0;
  std::string text;
};

struct TagRuleResult {
  Id3v1Tag id3v1;
  Id3v2Tag id3v2;
  std::string name;    // read: the built name ("" when none)
  bool found = false;  // the file has an ID3v1 or an ID3v2 tag
  bool unreadable = false;  // the file could not be opened for reading
};

// Index in Id3v1Tag of tag field N; 0 for the fields ID3v1 does not hold.
int Id3v1IndexOfField(int field);
// Whether field N can be written or read with the chosen version.
bool TagFieldEnabled(int field, bool useId3v1);

// Both tags of a file as read, and what was found.
struct TagsRead {
  Id3TagsFound found;
  Id3v1Tag id3v1;
  Id3v2Tag id3v2;
};
TagsRead ReadTagsOf(std::string_view path, FolderHandles* folders = nullptr);

// The rule on the tags read from a file.
TagRuleResult ApplyTagRule(TagsRead read, int operation, bool useId3v1,
                           const std::vector<TagWritePair>& writePairs, std::string_view expression,
                           bool interchange, const ConvertOptions& convertOptions, int copyKind);

// Placeholder expansion: mode 0 the built name, 1 the ID3v1 texts, 2 the ID3v2 texts.
void ExpandTagFields(int mode, TagRuleResult& result, std::string_view fullPath);

// Labelled, separator-joined texts of the non-empty fields. With both tags the ID3v2 tag is
// first completed from ID3v1, and its lyrics are handed out through `lyrics`.
std::string TagSummaryText(const Id3v1Tag* id3v1, const Id3v2Tag* id3v2,
                           std::string_view separator = ",", std::string* lyrics = nullptr);

// The tab's options as the panel holds them.
int ReadTagOperation(const PanelState& panel);
bool ReadTagUsesId3v1(const PanelState& panel);
int ReadTagCopyKind(const PanelState& panel);
std::vector<TagWritePair> ReadTagWritePairs(const PanelState& panel);
ConvertOptions ReadTagConvertOptions(const PanelState& panel);

// Notices of the tab's help controls.
void ShowTagInterchangeTip(Notices& notices);
void ShowTagWriteHelp(Notices& notices);

std::unique_ptr<TabRule> MakeTagRule(Workspace& ws, RunMode mode);

}  // namespace velnor
