#include "features/modules/module_placeholder_page.h"

#include "core/theme/app_colors.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

ModulePlaceholderPage::ModulePlaceholderPage(const QString& title, bool fullScreen, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
{
    setObjectName(QStringLiteral("modulePlaceholderPage"));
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
        return;
    }
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    QFont headline = heading->font();
    headline.setPixelSize(26);
    headline.setWeight(QFont::DemiBold);
    heading->setFont(headline);
    column->addStretch();
    column->addWidget(heading, 0, Qt::AlignHCenter);
    column->addStretch();
}

} // namespace oravela
