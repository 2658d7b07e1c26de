#pragma once

#include <QPushButton>

class QMenu;

namespace oravela {

class AuthNotifier;

// The clinic and unit the user works in, with a menu to move to another clinic of the user, another unit
// or (when allowed) all units. Compact in the top bar; expanded (full width) in the drawer.
class ShellUnitSwitcher : public QPushButton
{
    Q_OBJECT

public:
    enum class Form { compact, expanded };

    explicit ShellUnitSwitcher(Form form, QWidget* parent = nullptr);
    ~ShellUnitSwitcher() override;

    QMenu* menu() const { return m_menu; }

Q_SIGNALS:
    // A choice was made from the menu (the drawer closes itself on it).
    void chosen();

private:
    void render();
    void fillMenu();
    void switchTo(bool tenant, const QString& id);
    bool isCurrent(bool tenant, const QString& id) const;

    AuthNotifier& m_auth;
    Form m_form;
    QMenu* m_menu;
    bool m_busy = false;
};

} // namespace oravela
