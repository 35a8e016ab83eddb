/*
 * Previews rows off the window's thread. PreviewCurrentRow raises the generation, copies the row's
 * name, folder and the panel's switches, and queues a job on a pool of two threads. The job plans
 * the preview and decodes any picture, then posts the result through the event loop to Apply.
 * Apply drops a result whose generation is no longer the newest; otherwise it fills the status
 * parts, the preview window, the lyrics, the music and the status text. MusicPlayer creates its
 * media objects on the first Play, and ExtractLyrics asks for a save path through the hook or a
 * dialog.
 */
#include "shell/content_preview_runner.h"

#include "shell/window_thread.h"

#include <fcntl.h>

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "core/workspace.h"
#include "platform/file_descriptor.h"
#include "platform/fs.h"
#include "shell/preview_window.h"
#include "shell/qt_text.h"

namespace velnor {
namespace {

// Pictures are decoded no larger than this: the window shows them smaller still, and a huge
// picture must not take the memory of many.
constexpr int kLargestPicture = 2048;

QImage LoadPicture(const std::string& path) {
  // A pipe or device under a picture's name would hold the reader.
  if (!IsRegularFile(path)) return {};
  // Opened here, not by name through Qt: a name not in UTF-8 would not reach the file there.
  const FileDescriptor fd = FileDescriptor::Open(ToDiskPath(path), O_RDONLY);
  // QFile leaves the descriptor open (DontCloseHandle), and `file` is destroyed before `fd`, so
  // the descriptor is closed exactly once, by its own owner, after the reader is done.
  QFile file;
  if (!fd.valid() || !file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
    return {};
  QImageReader reader(&file);
  reader.setAutoTransform(true);
  // The size comes from the header before decoding; an unknown size does not pass either test, so
  // such a picture is decoded at full size.
  const QSize size = reader.size();
  // For example, a 4000×3000 picture is decoded as 2048×1536, because the longer side is brought
  // to the limit and the aspect ratio is kept.
  if (size.width() > kLargestPicture || size.height() > kLargestPicture)
    reader.setScaledSize(size.scaled(kLargestPicture, kLargestPicture, Qt::KeepAspectRatio));
  return reader.read();
}

}  // namespace

MusicPlayer::~MusicPlayer() {
  // The player goes first, while the audio output it was given still exists.
  delete player_;
  delete output_;
}

bool MusicPlayer::Available() {
  // Decided once: any answer stores 1 or 0 over the -1, and later calls only read it.
  if (available_ < 0)
    available_ = qgetenv("VELNOR_MUTE") != "1" && !QMediaDevices::audioOutputs().isEmpty();
  return available_ == 1;
}

void MusicPlayer::Play(const QString& path) {
  if (!Available()) return;
  if (!player_) {
    player_ = new QMediaPlayer;
    output_ = new QAudioOutput;
    player_->setAudioOutput(output_);
    // Looping is set once on the new player and holds for every later source.
    player_->setLoops(QMediaPlayer::Infinite);
  }
  const QUrl url = QUrl::fromLocalFile(path);
  // Previewing the same row again (a menu switch toggled) lets its song play on.
  if (player_->source() == url && player_->playbackState() == QMediaPlayer::PlayingState) return;
  player_->stop();
  player_->setSource(url);
  player_->play();
}

void MusicPlayer::Stop() {
  if (player_) player_->stop();
}

ContentPreview::ContentPreview(Workspace& ws, QWidget* window, std::array<QLabel*, 3> statusParts)
    : QObject(window), ws_(ws), window_(window), statusParts_(statusParts) {
  pool_.setMaxThreadCount(2);
}

ContentPreview::~ContentPreview() {
  // Raising the generation makes running jobs return at their next check. clear() drops jobs that
  // have not started, and waitForDone keeps `this`, which the jobs capture, alive until the last
  // job has finished.
  ++generation_;
  pool_.clear();
  pool_.waitForDone();
}

void ContentPreview::PreviewCurrentRow(int row) {
  // The generation is raised before the row is checked, so even a request for no row makes every
  // older pending result stale.
  const std::uint64_t generation = ++generation_;
  const int rows = ws_.list.RowCount();
  if (row < 0 || row >= rows) return;
  if (!preview_) preview_ = new PreviewWindow(window_);
  // The cells and switches are copied into the job by value, so the worker holds no reference to
  // the list or the panel.
  const std::string name = ws_.list.Cell(row, kColName);
  const std::string folder = ws_.list.Cell(row, kColFolder);
  const PreviewSwitches switches = ReadPreviewSwitches(ws_.panel);
  pool_.start([this, generation, row, rows, name, folder, switches] {
    // A request that a newer one has overtaken reads nothing.
    if (generation != generation_) return;
    Result result;
    result.generation = generation;
    result.row = row;
    result.plan = PlanContentPreview(name, folder, row, rows, switches);
    if (result.plan.page == PreviewPage::Image) result.image = LoadPicture(result.plan.path);
    // Checked again after the slow part, so a picture decoded for a row the user has already left
    // is not posted.
    if (generation != generation_) return;
    PostToWindow(this, [this, result = std::move(result)] { Apply(result); });
  });
}

void ContentPreview::Apply(const Result& r) {
  // A newer request can start after this result was posted, so it is checked a third time here on
  // the window's side.
  if (r.generation != generation_) return;
  const ContentPreviewPlan& p = r.plan;
  // Status label 0 gets the position, 1 the row count and 2 the size; a missing label is skipped.
  const std::array<const std::string*, 3> parts{&p.position, &p.rowCount, &p.size};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (!statusParts_[i]) continue;
    statusParts_[i]->setText(ToShownQ(*parts[i]));
    statusParts_[i]->setFixedWidth(StatusPartWidth(*parts[i]));
  }

  switch (p.page) {
    case PreviewPage::Image:
      preview_->ShowImage(ToShownQ(p.title), r.image);
      break;
    case PreviewPage::Text:
      preview_->ShowText(ToShownQ(p.title), ToQLines(p.text), p.noContent);
      break;
    case PreviewPage::None:
      preview_->HideAndClear();
      break;
  }

  // Only a summarised plan replaces the lyrics; other previews keep the last MP3's lyrics for
  // extraction.
  if (p.summarised) {
    currentLyrics_ = p.lyrics;
    if (!p.lyricsPopup.empty()) ws_.notices.ShowTipsPopup(p.name, p.lyricsPopup, {}, {});
  }
  if (p.sound == PreviewSound::Play)
    music_.Play(ToQ(p.path));
  else
    music_.Stop();
  if (p.setsStatus) ws_.status.Set(p.status);
  emit shown(r.row);
}

void ContentPreview::ExtractLyrics(int row) {
  ::velnor::ExtractLyrics(ws_, row, [&](const std::string& mainName) {
    // The proposed path is the row's folder cell with the main name appended. A cancelled dialog
    // gives an empty QString, which becomes an empty path.
    return FromQ(AskSavePath(ToQ(ws_.list.Cell(row, kColFolder) + mainName)));
  });
}

QString ContentPreview::AskSavePath(const QString& proposed) {
  // A set hook replaces the dialog entirely.
  if (askSavePath) return askSavePath(proposed);
  QFileDialog dialog(window_, QStringLiteral("保存MP3音乐内置歌词文件到本地："));
  dialog.setObjectName(QStringLiteral("通用对话框保存歌词文件"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters({QStringLiteral("所有文件(*.*)"), QStringLiteral("文本文件(*.txt)")});
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(proposed);
  // Cancelling, or accepting with nothing selected, gives an empty QString.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

}  // namespace velnor
