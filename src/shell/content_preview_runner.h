// Shows something of the current row's file whenever the current row changes: the preview
// window's picture or text, the status bar's position, count, size and tag summary or shortcut
// target, the lyrics popup, and the music. The disk is read on a worker; the newest request
// wins, so what is shown always belongs to the row that is current now, however fast the rows
// change and however large or slow a file is.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "services/content_preview.h"

class QAudioOutput;
class QLabel;
class QMediaPlayer;
class QWidget;

namespace velnor {

class PreviewWindow;
struct Workspace;

// Plays one file at a time, looping. Silent where there is no sound device or VELNOR_MUTE=1:
// nothing of the sound system is touched until the first file is played.
class MusicPlayer {
 public:
  MusicPlayer() = default;
  ~MusicPlayer();
  void Play(const QString& path);
  void Stop();
  // Whether sound can be heard (decided on first use).
  bool Available();
  QMediaPlayer* player() const { return player_; }

 private:
  int available_ = -1;  // -1 not yet known
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
};

class ContentPreview : public QObject {
  Q_OBJECT

 public:
  // `window` owns the preview window; `statusParts` are the status bar's parts 0, 1 and 2 (part
  // 3 is the workspace's status text).
  ContentPreview(Workspace& ws, QWidget* window, std::array<QLabel*, 3> statusParts);
  ~ContentPreview() override;

  // Previews `row` (nothing when it is no row); the menu switches are read from the panel.
  void PreviewCurrentRow(int row);
  // The menu command "提取MP3音乐歌词": saves the row's MP3 lyrics to a file the user chooses.
  void ExtractLyrics(int row);

  // The save dialog: given the proposed path (the row's folder and main name), the chosen
  // path or an empty text when cancelled. Tests put in their own answer.
  std::function<QString(const QString& proposed)> askSavePath;

  // The ID3v2 lyrics of the MP3 file the preview last summarised.
  const std::string& currentLyrics() const { return currentLyrics_; }
  // Made on first preview.
  PreviewWindow* previewWindow() const { return preview_; }
  MusicPlayer& music() { return music_; }
  // Waits for the workers (tests, closing); the results still arrive through the event loop.
  bool WaitForWorkers(int msecs = -1) { return pool_.waitForDone(msecs); }

 signals:
  // A preview's result was put on the screen.
  void shown(int row);

 private:
  struct Result {
    std::uint64_t generation = 0;
    int row = -1;
    ContentPreviewPlan plan;
    QImage image;
  };
  void Apply(const Result& result);
  QString AskSavePath(const QString& proposed);

  Workspace& ws_;
  QPointer<QWidget> window_;
  std::array<QLabel*, 3> statusParts_;
  PreviewWindow* preview_ = nullptr;
  QThreadPool pool_;
  // Raised by every request; a result of an older request is dropped.
  std::atomic<std::uint64_t> generation_{0};
  std::string currentLyrics_;
  MusicPlayer music_;
};

}  // namespace velnor
