/*
 * Shows a module's title in one of two layouts, chosen once in the constructor. Inside the shell
 * the title goes into a scaffold's header over an empty content widget. A full-screen page has a
 * large heading and a "Voltar" button in the middle, and the button asks the router where to go.
 */
#include "features/modules/module_placeholder_page.h"

#include "core/auth/auth_notifier.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Back to the page that led here; reached directly, to where the session starts: the login page or home.
void leavePlaceholderPage()
{
    AppRouter& router = readProvider(appRouterProvider);
    if (router.canPop())
        router.pop();
    else
        router.go(
            readProvider(authProvider).isAuthenticated() ? QStringLiteral("/dashboard") : QStringLiteral("/login"));
}

} // namespace

ModulePlaceholderPage::ModulePlaceholderPage(const QString& title, bool fullScreen, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("modulePlaceholderPage"));
    // The Window colour set below is painted only with this on; otherwise the parent's background
    // would show through.
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, appColors().background);
    setPalette(background);

    auto* column = new QVBoxLayout(this);
    if (!fullScreen) {
        // Inside the shell the page has the frame every module page has.
        column->setContentsMargins(0, 0, 0, 0);
        auto* scaffold = new PageScaffold(this);
        scaffold->setHeader(new PageHeader(title));
        scaffold->setContent(new QWidget());
        column->addWidget(scaffold);
        // The rest of the constructor is for full-screen pages; going on would add a second title
        // and a back button under the scaffold.
        return;
    }
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    QFont headline = heading->font();
    headline.setPixelSize(26);
    headline.setWeight(QFont::DemiBold);
    heading->setFont(headline);
    QPushButton* back = makeOutlinedButton(QStringLiteral("Voltar"), this);
    connect(back, &QPushButton::clicked, this, &leavePlaceholderPage);
    column->setSpacing(16);
    // This stretch and the one after the button share the spare height equally, which centres the
    // pair vertically.
    column->addStretch();
    column->addWidget(heading, 0, Qt::AlignHCenter);
    column->addWidget(back, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace oravela

#include "moc_module_placeholder_page.cpp"
