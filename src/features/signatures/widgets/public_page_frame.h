#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

// The frame of the public signature pages: a title bar without a way back, and under it the page's
// content in a scrolling column at most 560 wide, centred.
class PublicPageFrame : public QWidget
{
    Q_OBJECT

public:
    PublicPageFrame(const QString& title, QWidget* parent = nullptr);

    // Replaces what the column shows (ownership taken).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // A spinner while the page asks the service.
    void showWaiting();
    // One centred text (a link that cannot be used, a code that is unknown).
    void showMessage(const QString& text);

    static constexpr int maxWidth = 560;

private:
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_content;
};

} // namespace oravela
