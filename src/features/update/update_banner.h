#pragma once

#include <QFrame>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace oravela {

class AppIconButton;
class UpdateController;

// The card that offers the held release, then shows the download and the restart.
class UpdateBanner : public QFrame
{
    Q_OBJECT

public:
    static constexpr int maximumWidth = 360;

    UpdateBanner(UpdateController& controller, std::function<void()> dismiss, QWidget* parent);

    // Whether the controller holds something to show.
    bool hasContent() const;

Q_SIGNALS:
    void contentChanged();

private:
    void buildTitleRow();
    void refresh();
    void refreshProgress();

    UpdateController& m_controller;
    AppIconButton* m_dismiss = nullptr;
    QLabel* m_line = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
    QWidget* m_installing = nullptr;
    QLabel* m_holdText = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_restart = nullptr;
};

} // namespace oravela
