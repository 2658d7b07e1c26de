// Every page of the program and the dialogs its buttons open, grabbed at 1366×768 and 1024×700 over the demo
// clinic, in one signed-in window that goes from page to page. The pictures go to $ORAVELA_SCREENSHOT_DIR (one
// folder per size) with index.txt, which lists each picture with the texts its widgets cut and those telling of a
// failure. Not a test: it fails only when the program cannot be driven at all. ORAVELA_GRAB_ONLY=regex keeps the pages
// whose name matches it.

#include "app/router_view.h"
#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "features/auth/choose_clinic_dialog.h"
#include "features/team_chat/team_chat_dock.h"
#include "features/team_chat/widgets/team_chat_button.h"

#include "card_list_driver.h"
#include "cut_texts.h"
#include "failure_texts.h"
#include "grab_locations.h"
#include "page_openers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "swallowed_links.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <iostream>

using namespace oravela;
using namespace oravela::grabs;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// `name` is both the size's picture folder and the tag of its lines in the index.
struct GrabSize
{
    const char* name;
    int width;
    int height;
};

constexpr GrabSize grabSizes[] = { { "1366x768", 1366, 768 }, { "1024x700", 1024, 700 } };
// Bounds what one page may open, so a page of many buttons does not hold the run.
constexpr int openersPerPage = 14;
constexpr int entriesPerMenu = 8;

// The file dialog cancelled: nothing on the machine is read.
class CancelledFilePicker : public FilePicker
{
public:
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override { co_return std::nullopt; }
};

// Lets the loop run `duration` whatever happens: images, charts and late layouts arrive.
void letSettle(std::chrono::milliseconds duration)
{
    // processEvents() returns as soon as the queue is empty, so it is repeated until the time is
    // up; the 10 ms bound keeps a busy queue from running far past the deadline.
    const QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    settleLayouts();
}

// What the program's event loop does between two events: the run drives the loop itself, outside any exec(),
// where widgets a page retired with deleteLater would otherwise stay (a retired shell taken for the new one).
void deleteRetired() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// One window, one RouterView and one index serve the whole run. takeSize() must come before any
// picture, since it sets the folder and the tag that save() uses. For a location, open() moves the
// router and waits, saveWhole() takes the page, and then buttons, first row and tabs are tried
// through grabWhatOpens(), with comeBack() restoring the page after a try. Waits run the event
// loop and pages get rebuilt, so widgets are looked up again by label or index rather than kept.
class PageGrabRun : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Put in place before signIn() shows the router view, so the pages opened later get this
        // picker.
        scope().overrideWith(filePickerProvider,
            [](ProviderScope&) { return std::make_unique<SafeFilePicker>(std::make_unique<CancelledFilePicker>()); });
        const QString folder = qEnvironmentVariable("ORAVELA_SCREENSHOT_DIR", QStringLiteral("page-grabs"));
        m_root = QDir(folder);
        m_root.mkpath(QStringLiteral("."));
        // Unset, the variable gives an empty pattern, which wanted() takes as no filter.
        m_only = QRegularExpression(qEnvironmentVariable("ORAVELA_GRAB_ONLY"));
        m_index.setFileName(m_root.filePath(QStringLiteral("index.txt")));
        // Truncates the index of an earlier run; pictures already in the folders are left there
        // unless a new one has the same name.
        m_index.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
    }

    void TearDown() override
    {
        // Popups are closed while the window still exists, before the base class takes the fixture
        // down.
        closePopups(&window());
        std::cout << m_pictures << " pictures in " << m_root.absolutePath().toStdString() << std::endl;
        ScreenTest::TearDown();
    }

    void grabSignedInAt(const GrabSize& size)
    {
        takeSize(size);
        signIn();
        for (const GrabLocation& at : routeLocations())
            grabLocation(at);
        // The tabs depend on the user, so they are listed after signIn().
        for (const GrabLocation& at : settingsTabLocations(session().user()))
            grabLocation(at);
        grabTeamChat();
    }

    void signOut()
    {
        closePopups(&window());
        waitForTask(session().logout());
        waitForPage();
    }

    // The pages of a visitor without a session (login, sign-up, the public links) not shown signed in.
    void grabSignedOutAt(const GrabSize& size)
    {
        takeSize(size);
        for (const GrabLocation& at : routeLocations()) {
            // A page the session redirected away from was never saved under its name, so it gets
            // its turn here. Names are kept per size, because a page taken at one size says
            // nothing about the other.
            if (!m_grabbed[m_size].contains(at.name))
                grabLocation(at);
        }
        closePopups(&window());
    }

    void takeSize(const GrabSize& size)
    {
        m_size = QString::fromLatin1(size.name);
        m_folder = QDir(m_root.filePath(m_size));
        m_folder.mkpath(QStringLiteral("."));
        // Prompts are grabbed once for each size, so the list starts anew; m_grabbed is kept,
        // since the signed-out pass reads what the signed-in one took.
        m_seenPrompts.clear();
        resizeWindow(size.width, size.height);
    }

    void signIn()
    {
        // Queued first, so that a clinic question raised while the session or the view starts
        // finds its answer waiting instead of holding the run.
        answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
        session();
        // Called once per size, but the view is built the first time and then reused.
        if (!m_view)
            m_view = show(new RouterView);
    }

    // The match may fall anywhere in the name: "perfil" keeps "perfil-id" too. Anchor the
    // expression to keep a single page.
    bool wanted(const GrabLocation& at) const { return m_only.pattern().isEmpty() || m_only.match(at.name).hasMatch(); }

    // Goes to `at` and waits until its page is whole; false when the session sent it elsewhere.
    bool open(const GrabLocation& at)
    {
        closePopups(&window());
        // Clears widgets left by the previous page before the router builds the next one.
        deleteRetired();
        AppRouter& router = scope().read(appRouterProvider);
        router.go(at.location);
        const RouteResolution& shown = router.current();
        // More than one visited location means a redirect. It is logged and left out, so a sign-in
        // page is not saved under the name of the page asked for.
        if (shown.visited.size() > 1 || shown.isError()) {
            log(QStringLiteral("%1: shown as %2").arg(at.location, shown.location()));
            return false;
        }
        waitForPage();
        return true;
    }

    // Waits twice on purpose. The first wait ends when the page stands, the fade is over and
    // nothing loads; during the 400 ms after it a late part may start loading, and the second wait
    // covers that. Running out of time is no error: the page is then grabbed as it is.
    void waitForPage()
    {
        deleteRetired();
        waitUntil(
            [this] {
                return m_view->page() && !window().findChild<FadeThroughOverlay*>() && !stillLoading(m_view->page());
            },
            10s);
        letSettle(400ms);
        waitUntil([this] { return m_view->page() && !stillLoading(m_view->page()); }, 5s);
    }

    // The order matters. Prompts come first, because they lie over the page and must be closed
    // before it is taken. The page as it opened comes next, before any click changes it, and the
    // other tabs come last.
    void grabLocation(const GrabLocation& at)
    {
        if (!wanted(at) || !open(at))
            return;
        grabPromptsOf(at.name);
        saveWhole(at.name, QStringLiteral("page %1").arg(at.location), m_view->page());
        // Shared by the page and its tabs, so a button that stays in view on several tabs is
        // clicked once.
        QSet<QString> opened;
        grabOpeners(at, at.name, opened);
        grabRowOpener(at, at.name);
        grabTabs(at, opened);
    }

    // Dialogs the program opened by itself (news, the survey, a reminder) are grabbed once.
    void grabPromptsOf(const QString& name)
    {
        for (QWidget* popup : shownPopups(&window())) {
            // A popup without a title is told apart by its class name, so two untitled ones of the
            // same class count as one.
            const QString title = popup->windowTitle().isEmpty() ? QString::fromLatin1(popup->metaObject()->className())
                                                                 : popup->windowTitle();
            if (!m_seenPrompts.contains(title)) {
                m_seenPrompts.insert(title);
                waitUntilSized(popup, 2s);
                save(name + QStringLiteral("__aviso-") + pictureSlug(title), QStringLiteral("prompt"), popup);
            }
        }
        closePopups(&window());
    }

    void grabTabs(const GrabLocation& at, QSet<QString>& opened)
    {
        AppTabBar* bar = shownTabBar();
        if (!bar)
            return;
        const int count = bar->tabBar()->count();
        // The tab shown at first was already taken as the page itself, so the loop skips it: with
        // three tabs and the first one open, it visits 1 and 2.
        const int first = bar->currentIndex();
        for (int index = 0; index < count; ++index) {
            if (index == first)
                continue;
            // Fetched anew for each tab, because the clicks made on the previous one may have led
            // away and rebuilt the page with another bar.
            bar = selectTab(at, index);
            if (!bar)
                return;
            const QString name = at.name + QStringLiteral("~") + pictureSlug(bar->tabBar()->tabText(index));
            saveWhole(
                name, QStringLiteral("tab %1 of %2").arg(bar->tabBar()->tabText(index), at.location), m_view->page());
            grabOpeners(at, name, opened, index);
            grabRowOpener(at, name, index);
        }
    }

    // A bar with a single tab is ignored, as it has nothing more to show.
    AppTabBar* shownTabBar() const
    {
        for (AppTabBar* bar : m_view->page()->findChildren<AppTabBar*>()) {
            if (bar->isVisible() && bar->tabBar()->count() > 1)
                return bar;
        }
        return nullptr;
    }

    // Back on `at` with its tab `index` shown (none: as it opens); the tab bar, or null when it is gone.
    AppTabBar* selectTab(const GrabLocation& at, std::optional<int> index)
    {
        AppTabBar* bar = shownTabBar();
        if (!index)
            return bar;
        // The page may have come back with fewer tabs, so the index is checked before use.
        if (!bar || bar->tabBar()->count() <= *index)
            return nullptr;
        if (bar->currentIndex() != *index) {
            bar->tabBar()->setCurrentIndex(*index);
            waitForPage();
            closePopups(&window());
        }
        Q_UNUSED(at);
        // Looked up again, since changing the tab may have rebuilt the bar.
        return shownTabBar();
    }

    // Back where the opener was found, after a click that went to another page.
    void comeBack(const GrabLocation& at, std::optional<int> tab)
    {
        closePopups(&window());
        // When the click left the address alone, the page is kept and not loaded again, which
        // saves the waits of open(). Otherwise the page reopens on its first tab, hence the
        // selectTab() after it.
        if (scope().read(appRouterProvider).current().location() != at.location || !m_view->page()) {
            open(at);
            closePopups(&window());
        }
        selectTab(at, tab);
    }

    void grabOpeners(const GrabLocation& at, const QString& name, QSet<QString>& opened, std::optional<int> tab = {})
    {
        int tried = 0;
        for (const QString& label : openerLabels(m_view->page())) {
            // Labels already opened do not count towards the limit, as the left side settles the
            // test first. Those past it are not put in `opened`, so a later tab that shows them
            // can still try them.
            if (opened.contains(label) || ++tried > openersPerPage)
                continue;
            opened.insert(label);
            const QString shotName = name + QStringLiteral("__") + pictureSlug(label);
            // Captures the label and not the button: a menu's entries run this click again after
            // the page may have been rebuilt, when an old pointer would dangle. It answers false
            // when no such button is shown.
            const auto click = [this, label] {
                QAbstractButton* opener = m_view->page() ? shownOpener(m_view->page(), label) : nullptr;
                if (opener)
                    QTest::mouseClick(opener, Qt::LeftButton, {}, opener->rect().center());
                return opener != nullptr;
            };
            grabWhatOpens(at, shotName, label, click, tab);
            comeBack(at, tab);
        }
    }

    // The first row of the page's first list, clicked as a user would: the dialog or page it opens.
    void grabRowOpener(const GrabLocation& at, const QString& name, std::optional<int> tab = {})
    {
        const auto click = [this] { return clickFirstRow(false); };
        const QString rowName = name + QStringLiteral("__linha");
        // False also when there was no row to click; the second try then ends at once too. A row
        // that ignores a single click costs the full wait before the double click.
        if (!grabWhatOpens(at, rowName, QStringLiteral("primeira linha"), click, tab)) {
            // Some lists open a row on a double click only.
            const auto twice = [this] { return clickFirstRow(true); };
            grabWhatOpens(at, rowName, QStringLiteral("primeira linha, duplo clique"), twice, tab);
        }
        comeBack(at, tab);
    }

    // Tables are tried before card lists, and the first one with a usable row decides. Answers
    // whether a click was sent, not whether it opened anything.
    bool clickFirstRow(bool twice)
    {
        const auto press = [twice](QWidget* target, QPoint at) {
            if (twice)
                QTest::mouseDClick(target, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(target, Qt::LeftButton, {}, at);
        };
        if (!m_view->page())
            return false;
        for (DataTable* table : m_view->page()->findChildren<DataTable*>()) {
            if (!table->isVisible() || table->model()->rowCount() == 0 || table->nameColumn() < 0)
                continue;
            const QRect cell = table->shownCellRect(0, table->nameColumn());
            if (cell.isEmpty())
                continue;
            // The click goes to the viewport, the widget that receives a table's mouse events and
            // in whose coordinates the cell is given.
            press(table->view()->viewport(), cell.center());
            return true;
        }
        for (DataCardList* list : m_view->page()->findChildren<DataCardList*>()) {
            if (!list->isVisible() || !list->view()->model() || list->view()->model()->rowCount() == 0)
                continue;
            if (!twice)
                return clickCardPart(*list, 0, RecordCardDelegate::Part::card);
            const std::optional<QPoint> card = cardPartPoint(*list, 0, RecordCardDelegate::Part::card);
            if (card)
                press(list->view()->viewport(), *card);
            return card.has_value();
        }
        return false;
    }

    // Runs `trigger` and grabs the dialog, menu entries' dialogs or page it led to; false when nothing opened.
    bool grabWhatOpens(const GrabLocation& at, const QString& name, const QString& label,
        const std::function<bool()>& trigger, std::optional<int> tab)
    {
        // Both are noted before the trigger, since what opened is told by comparison: a popup
        // missing from `before`, or another address.
        const QList<QWidget*> before = shownPopups(&window());
        const QString location = scope().read(appRouterProvider).current().location();
        // Nothing was clicked, so nothing is logged; the "opened nothing" line is kept for clicks
        // that were made.
        if (!trigger())
            return false;
        QWidget* popup = nullptr;
        const bool opened = waitUntil(
            [&] {
                popup = newPopup(before);
                return popup || scope().read(appRouterProvider).current().location() != location;
            },
            3s);
        if (!opened) {
            log(QStringLiteral("%1: \"%2\" opened nothing").arg(at.location, label));
            return false;
        }
        // A menu is not an end in itself: its entries are tried one by one, and each comes back
        // through this method with a trigger of its own.
        if (auto* menu = qobject_cast<QMenu*>(popup)) {
            grabMenuEntries(at, name, menu, trigger, tab);
            return true;
        }
        if (popup) {
            waitForDialog(popup);
            saveWhole(name, QStringLiteral("dialog \"%1\" of %2").arg(label, at.location), popup, popup);
            return true;
        }
        // No popup, so the address changed: the page reached is saved under the opener's name.
        waitForPage();
        const QString reached = scope().read(appRouterProvider).current().location();
        saveWhole(name, QStringLiteral("page \"%1\" of %2 -> %3").arg(label, at.location, reached), m_view->page());
        return true;
    }

    void grabMenuEntries(const GrabLocation& at, const QString& name, QMenu* menu, const std::function<bool()>& reopen,
        std::optional<int> tab)
    {
        // The texts are copied out because the menu is closed below and its actions may go with
        // it.
        QStringList entries;
        for (QAction* action : menuEntries(menu))
            entries.append(action->text());
        save(name + QStringLiteral("__menu"), QStringLiteral("menu of %1").arg(at.location), menu);
        closePopups(&window());
        for (const QString& entry : entries.mid(0, entriesPerMenu)) {
            // A chosen or closed menu is gone, so for each entry the opener is clicked again, the
            // new menu awaited and the entry found by its text. False when the opener, the menu or
            // the entry is no longer there.
            const auto choose = [this, reopen, entry] {
                const QList<QWidget*> before = shownPopups(&window());
                if (!reopen())
                    return false;
                QMenu* shown = nullptr;
                waitUntil([&] { return (shown = qobject_cast<QMenu*>(newPopup(before))) != nullptr; }, 2s);
                if (!shown)
                    return false;
                for (QAction* action : shown->actions()) {
                    if (action->text() == entry) {
                        // Hidden before the entry runs: grabWhatOpens() listed the popups before
                        // this menu appeared, so a menu still showing would be taken for what the
                        // entry opened.
                        shown->hide();
                        action->trigger();
                        return true;
                    }
                }
                shown->hide();
                return false;
            };
            grabWhatOpens(at, name + QStringLiteral("_") + pictureSlug(entry), entry, choose, tab);
            comeBack(at, tab);
        }
    }

    QWidget* newPopup(const QList<QWidget*>& before)
    {
        for (QWidget* popup : shownPopups(&window())) {
            if (!before.contains(popup))
                return popup;
        }
        return nullptr;
    }

    void waitForDialog(QWidget* dialog)
    {
        const QPointer<QWidget> guard(dialog);
        // A dialog that closes itself while loading ends the wait through the guard.
        waitUntil([&] { return !guard || !stillLoading(guard); }, 6s);
        if (guard)
            waitUntilSized(guard, 2s);
        letSettle(300ms);
    }

    // The team chat's panel, opened from the shell's floating button.
    void grabTeamChat()
    {
        // The panel has no route, so it is given a name here to obey the same filter as the pages.
        if (!wanted({ QStringLiteral("team-chat"), {} }))
            return;
        if (!open({ QStringLiteral("dashboard"), QStringLiteral("/dashboard") }))
            return;
        closePopups(&window());
        auto* dock = window().findChild<TeamChatDock*>();
        if (!dock || !dock->button()->isVisible())
            return;
        QTest::mouseClick(dock->button(), Qt::LeftButton, {}, dock->button()->rect().center());
        waitUntil([dock] { return dock->popup() && dock->popup()->isVisible() && !stillLoading(dock->popup()); }, 5s);
        letSettle(400ms);
        // Saved without a popup, so the picture is that of the window alone.
        save(QStringLiteral("team-chat"), QStringLiteral("team chat panel"));
        QTest::mouseClick(dock->button(), Qt::LeftButton, {}, dock->button()->rect().center());
        letSettle(200ms);
    }

    // The terms and the first configuration, as a user who still owes them meets them.
    void grabPendingSteps()
    {
        // This copy is the source for putting the user back after each change below.
        const std::optional<QJsonObject> user = session().user();
        if (!user)
            return;
        QJsonObject legal = user->value(u"legal").toObject();
        legal.insert(QStringLiteral("pending_mandatory_count"), 1);
        changeUser({ { QStringLiteral("legal"), legal } });
        grabLocation({ QStringLiteral("aceitar-termos-pendentes"), QStringLiteral("/aceitar-termos") });
        // The terms are settled again before the onboarding is made pending, so the user owes one
        // step at a time and the second page is not held back by the first.
        changeUser({ { QStringLiteral("legal"), user->value(u"legal") } });
        QJsonObject tenant = user->value(u"tenant").toObject();
        tenant.insert(QStringLiteral("onboarding_completed_at"), QJsonValue::Null);
        changeUser({ { QStringLiteral("tenant"), tenant } });
        grabLocation({ QStringLiteral("onboarding-pendente"), QStringLiteral("/onboarding") });
        changeUser({ { QStringLiteral("tenant"), user->value(u"tenant") } });
    }

    // `name`, then the rest of `root`'s longest scrolling part a screen at a time (four more at most), and back.
    void saveWhole(const QString& name, const QString& what, QWidget* root, QWidget* popup = nullptr)
    {
        save(name, what, popup);
        QScrollBar* bar = root ? longestScrollBar(root) : nullptr;
        if (!bar)
            return;
        const QPointer<QScrollBar> guard(bar);
        for (int part = 2; part <= 5 && guard && guard->value() < guard->maximum(); ++part) {
            // setValue() stops at the maximum, so the last part may repeat some of the one before.
            // With a maximum of 1500 and a page step of 700 the bar stands at 700, 1400 and 1500,
            // giving "~parte2" to "~parte4".
            guard->setValue(guard->value() + guard->pageStep());
            letSettle(250ms);
            save(name + QStringLiteral("~parte%1").arg(part), what + QStringLiteral(", rolada"), popup);
        }
        // Back at the top, so the clicks that follow find the page as it opened.
        if (guard)
            guard->setValue(0);
    }

    // The vertical scroll bar of the tallest scroll area shown under `root` whose content goes past it (lists of
    // records aside: their rows repeat).
    static QScrollBar* longestScrollBar(QWidget* root)
    {
        QScrollBar* longest = nullptr;
        int tallest = 0;
        // Item views such as tables and lists derive from QAbstractScrollArea and not from
        // QScrollArea, so this search passes them over.
        for (QScrollArea* area : root->findChildren<QScrollArea*>()) {
            QScrollBar* bar = area->verticalScrollBar();
            // A maximum of 0 means the content fits. An empty visible region means the area is
            // clipped or covered, so scrolling it would not change the picture.
            if (!area->isVisible() || area->visibleRegion().isEmpty() || bar->maximum() <= 0)
                continue;
            if (area->viewport()->height() > tallest) {
                tallest = area->viewport()->height();
                longest = bar;
            }
        }
        return longest;
    }

    // The window, and over it every dialog and menu shown, as the screen shows them.
    void save(const QString& name, const QString& what, QWidget* popup = nullptr)
    {
        settleLayouts();
        QImage picture;
        QStringList cut;
        QStringList failed;
        if (!popup) {
            picture = window().grab().toImage();
            cut = cutTextsUnder(&window());
            failed = failureTextsUnder(&window());
        } else {
            // A dialog is a window of its own and may reach past the main one, so the picture
            // covers the whole screen. Subtracting the screen's corner turns desktop positions
            // into picture ones: on a screen starting at (1920, 0), a window at (1970, 40) is
            // drawn at (50, 40).
            const QRect screen = window().screen()->geometry();
            picture = QImage(screen.size(), QImage::Format_RGB32);
            picture.fill(QColor(60, 60, 60));
            // The painter ends with this block, before the picture is saved; an image should not
            // be written out while it is still being painted.
            QPainter painter(&picture);
            painter.drawPixmap(window().geometry().topLeft() - screen.topLeft(), window().grab());
            for (QWidget* shown : shownPopups(&window())) {
                painter.drawPixmap(shown->geometry().topLeft() - screen.topLeft(), shown->grab());
                cut += cutTextsUnder(shown);
                failed += failureTextsUnder(shown);
            }
        }
        // The counter runs on through both sizes and is padded to three digits, so sorting by name
        // gives the order of taking: the seventh file starts with "007-".
        const QString file = QStringLiteral("%1-%2.png").arg(++m_pictures, 3, 10, QLatin1Char('0')).arg(name);
        // PNG loses nothing, so 80 affects the compression and not the look.
        picture.save(m_folder.filePath(file), "PNG", 80);
        // Cuts the name back to its page: "perfil-id~dados__editar" counts for "perfil-id".
        // grabSignedOutAt() compares these with the plain location names.
        m_grabbed[m_size].insert(name.section(QStringLiteral("__"), 0, 0).section(u'~', 0, 0));
        QTextStream out(&m_index);
        out << m_size << '/' << file << "  " << what << '\n';
        for (const QString& text : cut)
            out << "    cut: " << text << '\n';
        for (const QString& text : failed)
            out << "    failed: " << text << '\n';
        // Flushed after each picture, so the index is complete up to the last one if the run
        // breaks off.
        out.flush();
    }

    // Notes what gave no picture (a redirect, a click without effect) between the pictures' own
    // lines, so the index reads in the order of the run.
    void log(const QString& line)
    {
        QTextStream out(&m_index);
        out << m_size << "  " << line << '\n';
        out.flush();
    }

    QDir m_root;
    QDir m_folder;
    QFile m_index;
    QRegularExpression m_only;
    QString m_size;
    int m_pictures = 0;
    // Null until the first signIn(); the fixture's window may delete the view, and the QPointer
    // then turns null.
    QPointer<RouterView> m_view;
    QSet<QString> m_seenPrompts;
    // Size name to the pages saved at that size, filled by save() during the whole run.
    QHash<QString, QSet<QString>> m_grabbed;
    SwallowedLinks m_links;
};

} // namespace

// The pending steps need a signed-in user, so they come before signOut(). The signed-out pass
// comes last, because it takes the pages the earlier ones did not.
TEST_F(PageGrabRun, EveryPageAndTheDialogsItsButtonsOpen)
{
    for (const GrabSize& size : grabSizes)
        grabSignedInAt(size);
    for (const GrabSize& size : grabSizes) {
        takeSize(size);
        grabPendingSteps();
    }
    signOut();
    for (const GrabSize& size : grabSizes)
        grabSignedOutAt(size);
    // A filter that matches no name leaves the count at 0 and fails the run too.
    EXPECT_GT(m_pictures, 0);
}
