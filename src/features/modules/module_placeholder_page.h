#pragma once

#include <QWidget>

namespace oravela {

// The page of a module whose screens are not part of the program yet: the module's title on the page.
// Outside the logged-in shell it also offers "Voltar", since nothing else leads away from it.
class ModulePlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    // `fullScreen` pages (outside the logged-in shell) centre their title on the window.
    ModulePlaceholderPage(const QString& title, bool fullScreen, QWidget* parent = nullptr);

    QString title() const { return m_title; }

private:
    QString m_title;
};

} // namespace oravela
