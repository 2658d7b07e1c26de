#include "features/patients/patient_file_link.h"

#include "core/api/file/file_api.h"
#include "core/async/while_alive.h"
#include "core/desktop/service_link.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "features/patients/form/patient_document_pick.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextLayout>

#include <algorithm>

namespace oravela {

namespace {

// The name on at most two lines of `room` pixels: broken at a word where it can, anywhere else, the rest of the
// second line cut with "…".
QString patientFileLinkLines(const QString& name, const QFont& font, int room)
{
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(name) <= room)
        return name;
    QTextLayout layout(name, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(room);
    layout.endLayout();
    const int cut = std::max(1, first.textLength());
    return name.left(cut).trimmed() + u'\n' + metrics.elidedText(name.mid(cut).trimmed(), Qt::ElideRight, room);
}

} // namespace

PatientFileLink::PatientFileLink(const QJsonObject& storedFile, QWidget* parent)
    : QWidget(parent)
    , m_stored(storedFile)
    , m_name(storedFile.value(u"original_name").toString())
{
    m_button = makeTextButton(m_name.isEmpty() ? QStringLiteral("Abrir arquivo") : plainButtonText(m_name), this);
    m_button->setObjectName(QStringLiteral("patientFileLink"));
    m_button->setIcon(appIcon(AppIconKind::attachFile, appColors().sage600, 18));
    // A long name stays on the button's width instead of widening the sheet.
    m_button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_button->setToolTip(m_name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button, 0, Qt::AlignLeft);
    connect(m_button, &QPushButton::clicked, this, &PatientFileLink::open);
}

void PatientFileLink::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_name.isEmpty())
        return;
    // A name longer than the sheet's column takes two lines, the second ending in "…" rather than the name being
    // clipped mid-letter; the tooltip holds it whole. The room left beside the clip and the button's padding.
    const int room = std::max(1, width() - m_button->iconSize().width() - 40);
    m_button->setText(plainButtonText(patientFileLinkLines(m_name, m_button->font(), room)));
}

void PatientFileLink::open()
{
    const std::optional<QString> id = jsonIdAsString(m_stored.value(u"stored_file_id"));
    if (!id) {
        AppNotice::error(this, QStringLiteral("Não foi possível abrir o arquivo. Tente novamente."));
        return;
    }
    // A second press while the address is on its way would open the file twice.
    if (m_opening)
        return;
    m_opening = true;
    QCoro::Task<QJsonObject> task = readProvider(fileApiProvider).getStoredFileDownloadUrl(*id);
    whileAlive(
        this, std::move(task),
        [this](const QJsonObject& answer) {
            m_opening = false;
            if (!openServiceLink(answer.value(u"download_url").toString()))
                AppNotice::error(this, QStringLiteral("Não foi possível abrir o arquivo. Tente novamente."));
        },
        [this](std::exception_ptr error) {
            m_opening = false;
            AppNotice::error(this, patientDocumentError(error));
        });
}

} // namespace oravela

#include "moc_patient_file_link.cpp"
