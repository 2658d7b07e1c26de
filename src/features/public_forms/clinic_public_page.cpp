/*
 * Keeps one column: the brand bar at index 0 and, below it, a stretching inner layout where the
 * views are swapped. takeClinic() only stores the name, colour and logo; the colour and logo reach
 * the screen at the next showBrand(), so the clinic has to be taken first.
 */
#include "features/public_forms/clinic_public_page.h"

#include "core/json/json_read.h"
#include "core/theme/accent_palette.h"
#include "core/theme/hex_color.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/clinic_brand_bar.h"

#include <QVBoxLayout>

namespace oravela {

ClinicPublicPage::ClinicPublicPage(QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
    , m_content(new QVBoxLayout)
{
    setAutoFillBackground(true);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addLayout(m_content, 1);
}

ClinicPublicPage::~ClinicPublicPage() = default;

void ClinicPublicPage::takeClinic(const QJsonObject& clinic)
{
    m_clinicName = readText(clinic, u"name").trimmed();
    m_brandColor = parseBrandColor(readText(clinic, u"brand_color"));
    m_logo = ClinicBrandBar::decodeLogo(readOptionalText(clinic, u"logo_url"));
}

void ClinicPublicPage::showBrand(const QString& title, const QString& subtitle, QWidget* trailing)
{
    // Deleting the old bar also takes it out of the column; on the first call the pointer is null,
    // which delete accepts.
    delete m_brand;
    m_brand = new ClinicBrandBar({ title, subtitle, m_brandColor, m_logo }, this);
    if (trailing)
        m_brand->setTrailing(trailing);
    m_column->insertWidget(0, m_brand);
    m_brand->show();
}

void ClinicPublicPage::showView(QWidget* view)
{
    if (m_view) {
        // Hidden at once so two views never show together, but deleted later, because the swap may
        // have been asked for from one of the old view's own signals.
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = view;
    m_content->addWidget(view, 1, Qt::Alignment());
    // QWIDGETSIZE_MAX is Qt's default maximum, so a view that set no limit skips this and fills
    // the width.
    if (view->maximumWidth() < QWIDGETSIZE_MAX)
        m_content->setAlignment(view, Qt::AlignHCenter);
    view->show();
}

QWidget* ClinicPublicPage::waitingView(QWidget* parent)
{
    auto* wait = new QWidget(parent);
    auto* line = new QVBoxLayout(wait);
    line->addWidget(new BusySpinner(32, currentAccent().primary, wait), 0, Qt::AlignCenter);
    return wait;
}

} // namespace oravela

#include "moc_clinic_public_page.cpp"
