#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QStackedWidget;

class QPushButton;

namespace oravela {

class AppIconButton;
class ElidedLabel;
class ZoomableImageView;

// One image of the viewer: bytes already at hand, or an address of the service.
struct ImageViewerItem
{
    QString title;
    QUrl url;
    QByteArray bytes;
};

// Images shown large, one at a time: previous and next, zoom to fit or to the image's own size, panning by
// dragging. Keys: ←/→ step, + and − zoom, 0 fits, 1 shows the real size, Esc closes. Remote images are
// fetched only from https or the service's own origin, through the shared image cache.
class ImageViewerDialog : public AppDialog
{
    Q_OBJECT

public:
    ImageViewerDialog(QWidget* context, QList<ImageViewerItem> items, int current = 0);

    int count() const { return int(m_items.size()); }
    int currentIndex() const { return m_current; }
    void showIndex(int index);
    void showNext();
    void showPrevious();
    // Whether the current image is drawn (not loading, not failed).
    bool showsImage() const;
    ZoomableImageView* view() const { return m_view; }
    // A control of the caller's in the header, before the zoom buttons (ownership taken).
    void addHeaderWidget(QWidget* widget);
    // Buttons of the caller's in a row under the image, at its right (ownership taken).
    void addFooterActions(const QList<QPushButton*>& buttons);
    // The tooltips of the previous and next buttons, for a caller that names what it steps through.
    void setStepTips(const QString& previous, const QString& next);
    // Stepping stops at the first and the last image instead of going round; each button shows only where a
    // step is possible.
    void setStepsStopAtEnds(bool stop);
    // A band under the image with this text for the image shown, kept up to date as the user steps.
    void setFooter(std::function<QString(int index)> text);
    QLabel* footer() const { return m_footer; }
    // What a failed image reads, for a caller that tells the user what to do about it.
    void setFailureText(const QString& text);

Q_SIGNALS:
    void currentChanged(int index);

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void addKeys();
    void loadCurrent();
    void showLoaded(const QImage& image);
    void showMessage(const QString& text);
    void onRemoteReady(const QUrl& url);
    void updateHeader();
    void updateSteps();

    QList<ImageViewerItem> m_items;
    int m_current = 0;
    bool m_stopsAtEnds = false;
    QUrl m_waitingFor;
    QHBoxLayout* m_headerExtras = nullptr;
    ElidedLabel* m_title = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_zoomText = nullptr;
    AppIconButton* m_previous = nullptr;
    AppIconButton* m_next = nullptr;
    QStackedWidget* m_stack = nullptr;
    ZoomableImageView* m_view = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_footer = nullptr;
    QString m_failureText = QStringLiteral("Não foi possível carregar a imagem.");
};

// Opens the viewer without waiting; it deletes itself when closed.
ImageViewerDialog* showImageViewer(QWidget* context, QList<ImageViewerItem> items, int current = 0);

// The address when the viewer may fetch it: https, or the API origin itself.
std::optional<QUrl> viewableImageUrl(const QUrl& url);

} // namespace oravela
