#pragma once

#include "core/widgets/page/page_status.h"

#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVariantAnimation;
class QVBoxLayout;

namespace oravela {

class EmptyState;
class PageBody;

// The frame of every module page: an optional header (normally a PageHeader), an optional toolbar
// (filters, tab bars) and a PageBody that shows the content or a loading, empty or error state.
// Paddings follow the page width and tighten a little while the body is scrolled; the horizontal padding
// is published as the page gutter (PageGutterScope) so strips and tables can bleed into it.
//
//     auto* page = new PageScaffold(this);
//     page->setHeader(new PageHeader(QStringLiteral("Pacientes")));
//     page->setContent(table);
//     page->setScrollable(true);
//     page->setStatus(PageStatus::loading);
//     connect(page, &PageScaffold::retryRequested, this, &PatientsPage::load);
class PageScaffold : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit PageScaffold(QWidget* parent = nullptr);
    ~PageScaffold() override;

    // Each setter takes ownership; nullptr removes the part.
    void setHeader(QWidget* header);
    QWidget* header() const { return m_header; }
    void setToolbar(QWidget* toolbar);
    QWidget* toolbar() const { return m_toolbar; }
    void setContent(QWidget* content);
    // Where to build the content before giving it to setContent (see PageBody::contentParent).
    QWidget* contentParent();
    void setLoading(QWidget* loading);
    void setEmptyState(EmptyState* empty);

    void setStatus(PageStatus status);
    PageStatus status() const;
    void setErrorMessage(const QString& message);
    void setOnRefresh(std::function<QCoro::Task<>()> onRefresh);
    void setScrollable(bool scrollable);
    // Replaces the responsive padding; nothing restores it.
    void setPadding(std::optional<QMargins> padding);
    // Gap between the header (or toolbar) and the body; 16 unless told.
    void setBodyGap(int gap);

    PageBody* body() const { return m_body; }
    bool isScrolled() const { return m_scrolled; }
    // The padding in force for the current width, before the scrolled adjustment.
    QMargins basePadding() const;
    // Top padding, header-to-toolbar gap and body gap the frame is heading to (the animations end there).
    int targetTopPadding() const;
    int targetToolbarGap() const;
    int targetBodyGap() const;
    // Top padding and body gap shown now (they move over 150 ms towards the targets).
    int topPadding() const { return m_topPadding; }
    int bodyGap() const { return m_gap; }

    // Padding shrinks with the window so small windows keep their width for content.
    static QMargins paddingForWidth(int width);
    // The same for `width`, or for the window width of `context` when no width is given.
    static QMargins paddingOf(const QWidget* context, std::optional<int> width = std::nullopt);
    // The left padding for the window width of `context`.
    static int horizontalGutter(const QWidget* context);

Q_SIGNALS:
    void retryRequested();
    void scrolledChanged(bool scrolled);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onScrolledChanged(bool scrolled);
    void applyLayout(bool animate);
    void setTopPadding(int value);
    void setGapHeight(int value);
    void replacePart(QPointer<QWidget>& slot, QWidget* part, QWidget* box);

    QVBoxLayout* m_layout;
    QWidget* m_headerBox;
    QWidget* m_toolbarGap;
    QWidget* m_toolbarBox;
    QWidget* m_bodyGapBox;
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_toolbar;
    PageBody* m_body;
    std::optional<QMargins> m_padding;
    int m_bodyGap = 16;
    bool m_scrolled = false;
    int m_topPadding = -1;
    int m_gap = -1;
    QVariantAnimation* m_topAnimation;
    QVariantAnimation* m_gapAnimation;
};

} // namespace oravela
