#pragma once

#include "core/widgets/page/page_status.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QAbstractScrollArea;
class QScrollArea;
class QStackedLayout;

namespace oravela {

class BusySpinner;
class EmptyState;
class ErrorState;
class PageTopShadow;

// The body of a module page: shows the content, the loading component, the empty placeholder or the
// error placeholder by status. A scrollable body puts the content in a vertical scroll area and centres
// the placeholders in the viewport. Once the outermost scroll area leaves the top, a soft shadow shows
// at the top edge and scrolledChanged(true) is emitted; a status change resets it.
class PageBody : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    using RefreshCallback = std::function<QCoro::Task<>()>;

    static inline const QString defaultEmptyTitle = QStringLiteral("Nada por aqui ainda");
    static inline const QString defaultErrorMessage = QStringLiteral("Não foi possível carregar. Tente novamente.");

    explicit PageBody(QWidget* parent = nullptr);
    ~PageBody() override;

    void setStatus(PageStatus status);
    PageStatus status() const { return m_status; }

    // The page content (ownership taken). Its contents margins are the page padding.
    void setContent(QWidget* content);
    // The parent to build the content in, until it is given to setContent: in a scrolling body the scroll area
    // it is shown in, which it then never leaves (a tree that moves to another parent is styled all over again).
    // The body keeps scrolling until then: one that stops takes its scroll area, and what was built in it, away.
    QWidget* contentParent();
    QWidget* content() const { return m_content; }
    // Replaces the default LoadingState (ownership taken; nullptr restores the default).
    void setLoading(QWidget* loading);
    // Replaces the default empty placeholder (ownership taken; nullptr restores the default).
    void setEmptyState(EmptyState* empty);
    // Empty text restores the default message.
    void setErrorMessage(const QString& message);
    void setScrollable(bool scrollable);
    bool isScrollable() const { return m_scrollable; }
    // Offered (wheel pulled down at the top) in the data and empty statuses of a scrollable body.
    void setOnRefresh(RefreshCallback onRefresh);
    // A body that does not scroll offers its refresh on the first scroll area of what it shows (a list that
    // scrolls by itself), when it has one.
    void setPullOnOwnScroller(bool pull) { m_pullOnOwnScroller = pull; }
    // Left, right and bottom padding of the content and the loading component.
    void setContentPadding(const QMargins& padding);

    bool isScrolled() const { return m_scrolled; }
    bool isRefreshOffered() const;
    bool isRefreshing() const { return m_refreshing; }
    // Runs the refresh callback (when offered) with the indicator shown until it ends.
    void refresh();

    // What is shown now (the content, or the scroll area around it, or a placeholder).
    QWidget* currentWidget() const;
    ErrorState* errorState() const { return m_error; }
    EmptyState* emptyState() const { return m_empty; }
    QWidget* loadingWidget() const { return m_loading; }
    // The outermost vertical scroll area of what is shown, if any.
    QAbstractScrollArea* outerScrollArea() const;
    // Opacity of the top shadow now (0 hidden, 1 shown).
    double topShadowOpacity() const;

Q_SIGNALS:
    void retryRequested();
    void scrolledChanged(bool scrolled);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* wrapContent();
    QScrollArea* contentArea();
    void releaseContentArea();
    QWidget* fill(QWidget* placeholder, QPointer<QScrollArea>& area);
    QWidget* placeholderPart(const QPointer<QScrollArea>& area, QWidget* placeholder) const;
    void releaseArea(QPointer<QScrollArea>& area, QWidget* held);
    void watchScrolling();
    void updateScrolled(bool scrolled);
    bool handleWheelPull(QEvent* event);
    void placeOverlays();

    PageStatus m_status = PageStatus::data;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_loading;
    EmptyState* m_empty = nullptr;
    ErrorState* m_error = nullptr;
    QPointer<QWidget> m_customLoading;
    QPointer<EmptyState> m_customEmpty;
    QString m_errorMessage;
    RefreshCallback m_onRefresh;
    QMargins m_padding;
    bool m_scrollable = false;
    bool m_pullOnOwnScroller = false;
    bool m_scrolled = false;
    bool m_refreshing = false;
    int m_pull = 0;

    QStackedLayout* m_stack;
    // The scroll area the content stays in while the body scrolls: a widget tree moved to another parent is
    // styled again widget by widget, so the content is not taken out of it at each status change.
    QPointer<QScrollArea> m_contentArea;
    // Each placeholder of a scrolling body stays in its own scroll area likewise.
    QPointer<QScrollArea> m_emptyArea;
    QPointer<QScrollArea> m_errorArea;
    QPointer<QWidget> m_shown;
    QPointer<QAbstractScrollArea> m_watched;
    PageTopShadow* m_shadow;
    BusySpinner* m_refreshIndicator;
};

} // namespace oravela
