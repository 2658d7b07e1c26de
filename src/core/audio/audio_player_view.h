#pragma once

#include <QWidget>

#include <functional>

namespace oravela {

// An audio item: one button that hands the stored audio to the caller (which opens it outside the program).
class AudioPlayerView : public QWidget
{
    Q_OBJECT

public:
    explicit AudioPlayerView(std::function<void()> play, QWidget* parent = nullptr);
};

} // namespace oravela
