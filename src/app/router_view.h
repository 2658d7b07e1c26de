#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace oravela {

class AppRouter;
class AuthNotifier;
class HomeShell;
struct RouteResolution;

// Shows the router's current page: full-window pages alone, the pages of a signed-in user inside the
// logged-in shell (which stays while the user moves between them). The page is built afresh for each new
// address and whenever the clinic unit changes (a page that follows its own new addresses in place,
// RouteInputsReceiver, keeps itself while the page key stays); every page after the first fades through
// from the one it replaces.
class RouterView : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    explicit RouterView(QWidget* parent = nullptr);
    ~RouterView() override;
    Q_DISABLE_COPY_MOVE(RouterView)

    // The page of the current address (inside the shell when there is one).
    QWidget* page() const { return m_page; }
    HomeShell* shell() const;

private:
    void showCurrent();
    bool takenInPlace(const RouteResolution& current);
    bool mayOpen(const RouteResolution& current) const;
    void showOutsideShell(QWidget* page);
    void showInShell(const RouteResolution& current);
    void showPageAfterClinicChoice();
    QPixmap pictureOf(QWidget* shown) const;
    void fadeThrough(const QPixmap& leaving, QWidget* entering);
    QString unitKey() const;
    void publishTitle();

    AppRouter& m_router;
    AuthNotifier& m_auth;
    QPointer<HomeShell> m_shell;
    QPointer<QWidget> m_page;
    QPointer<QWidget> m_fullPage;
    QString m_shownLocation;
    // The page key of the page on screen; a new address with the same key may be taken in place.
    QString m_shownPageKey;
    QString m_unitKey;
};

} // namespace oravela
