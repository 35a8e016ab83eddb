// The program's sounds: the panel buttons' hover and click, the tips popup's chime and the
// looping background tune. With no audio output (or VELNOR_MUTE=1) every call does nothing.
#pragma once

#include <QObject>

#include <array>
#include <memory>

class QAbstractButton;
class QMediaDevices;
class QSoundEffect;

namespace velnor {

enum class Sound { Hover, Click, Popup };

class Sounds : public QObject {
  Q_OBJECT

 public:
  // The one instance, created on first use as a child of the application object.
  static Sounds& Instance();
  ~Sounds() override;

  // Safe from any thread: a call from another thread is passed to the window thread.
  void Play(Sound sound);
  // The background tune loops while `playing`; the wish is kept, so a tune asked for while no
  // output exists starts when one appears.
  void SetMusic(bool playing);
  bool MusicWanted() const { return musicWanted_; }
  // True when sounds reach an output: not muted and an audio output exists.
  bool Audible();

 signals:
  // Every request, heard or not: the window's wiring can be checked without a device.
  void played(velnor::Sound sound);

 private:
  explicit Sounds(QObject* parent);
  QSoundEffect* Effect(int slot);
  void OutputsChanged();

  bool muted_ = false;
  bool musicWanted_ = false;
  int outputs_ = -1;  // number of audio outputs; -1 until first asked
  QMediaDevices* devices_ = nullptr;
  std::array<QSoundEffect*, 4> effects_{};  // Hover, Click, Popup, the tune; made on first use
};

// Gives every panel button the same two sounds: hover on mouse-enter, click when pressed.
void SyncPanelButtonSounds(const QList<QAbstractButton*>& buttons);

}  // namespace velnor
