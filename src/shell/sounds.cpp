#include "shell/sounds.h"

#include "shell/window_thread.h"

#include <QAbstractButton>
#include <QAudioDevice>
#include <QCoreApplication>
#include <QEvent>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <mutex>

namespace velnor {
namespace {

constexpr int kMusic = 3;

struct SoundFile {
  const char16_t* url;
  float volume;
};

const SoundFile kFiles[] = {
    {u"qrc:/sounds/hover.wav", 0.6f},
    {u"qrc:/sounds/click.wav", 0.8f},
    {u"qrc:/sounds/popup.wav", 0.8f},
    {u"qrc:/sounds/music.wav", 0.5f},
};

QPointer<Sounds> g_instance;

// Hover on mouse-enter; the click sound is joined to `pressed` where the filter is installed.
class HoverSound : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Enter) {
      auto* b = qobject_cast<QAbstractButton*>(watched);
      if (b && b->isEnabled()) Sounds::Instance().Play(Sound::Hover);
    }
    return false;
  }
};

}  // namespace

Sounds& Sounds::Instance() {
  static std::mutex guard;
  std::lock_guard lock(guard);
  if (!g_instance) {
    // The players live on the window thread whichever thread asks first.
    QCoreApplication* app = QCoreApplication::instance();
    auto* made = new Sounds(nullptr);
    if (made->thread() != app->thread()) made->moveToThread(app->thread());
    made->setParent(app);
    g_instance = made;
  }
  return *g_instance;
}

Sounds::Sounds(QObject* parent) : QObject(parent) {
  muted_ = qEnvironmentVariable("VELNOR_MUTE") == QLatin1String("1");
}

Sounds::~Sounds() = default;

bool Sounds::Audible() {
  if (muted_) return false;
  if (outputs_ < 0) {
    // Asking for the outputs connects to the sound server once; with none, Qt would warn on
    // every play, so the answer decides whether any player is ever made.
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &Sounds::OutputsChanged);
    outputs_ = static_cast<int>(QMediaDevices::audioOutputs().size());
  }
  return outputs_ > 0;
}

void Sounds::OutputsChanged() {
  outputs_ = static_cast<int>(QMediaDevices::audioOutputs().size());
  // Players made for a device that went away are remade for the new default output.
  for (QSoundEffect*& e : effects_) {
    delete e;
    e = nullptr;
  }
  if (musicWanted_) SetMusic(true);
}

QSoundEffect* Sounds::Effect(int slot) {
  if (!effects_[slot]) {
    auto* e = new QSoundEffect(this);
    e->setVolume(kFiles[slot].volume);
    if (slot == kMusic) e->setLoopCount(QSoundEffect::Infinite);
    e->setSource(QUrl(QString::fromUtf16(kFiles[slot].url)));
    effects_[slot] = e;
  }
  return effects_[slot];
}

void Sounds::Play(Sound sound) {
  if (QThread::currentThread() != thread()) {
    PostToWindow(this, [this, sound] { Play(sound); });
    return;
  }
  emit played(sound);
  if (!Audible()) return;
  Effect(static_cast<int>(sound))->play();
}

void Sounds::SetMusic(bool playing) {
  if (QThread::currentThread() != thread()) {
    PostToWindow(this, [this, playing] { SetMusic(playing); });
    return;
  }
  musicWanted_ = playing;
  if (!Audible()) return;
  if (playing) {
    QSoundEffect* tune = Effect(kMusic);
    if (!tune->isPlaying()) tune->play();
  } else if (effects_[kMusic]) {
    effects_[kMusic]->stop();
  }
}

void SyncPanelButtonSounds(const QList<QAbstractButton*>& buttons) {
  if (buttons.isEmpty()) return;
  Sounds::Instance();
  auto* hover = new HoverSound(buttons.first()->parent());
  for (QAbstractButton* b : buttons) {
    b->installEventFilter(hover);
    QObject::connect(b, &QAbstractButton::pressed, hover,
                     [] { Sounds::Instance().Play(Sound::Click); });
  }
}

}  // namespace velnor
