#pragma once

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

namespace oravela {

class DeferredLibraries;

// A page whose library is made available on its first visit: a spinner while it loads, then the page; an
// error with a retry when loading fails. A library that has loaded once shows its pages at once.
class DeferredScreen : public QWidget
{
    Q_OBJECT

public:
    // Builds the page inside `parent`, the screen itself.
    using Builder = std::function<QWidget*(QWidget* parent)>;

    DeferredScreen(const QString& libraryKey, Builder builder, QWidget* parent = nullptr);
    ~DeferredScreen() override;

    bool isReady() const { return m_page != nullptr; }
    bool hasFailed() const { return bool(m_error); }
    QWidget* page() const { return m_page; }

private:
    void load();
    void render();
    void showContent(QWidget* content);

    DeferredLibraries& m_libraries;
    QString m_libraryKey;
    Builder m_builder;
    std::exception_ptr m_error;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_page;
};

} // namespace oravela
