/*
 * Shows a warning frame when the prescription's text matches a recorded allergy or when the check
 * itself fails. Edits and owner calls go through schedule(), whose pause leads to check(); the
 * reply updates `m_hits` and `m_failed`, and redraw() turns those two into texts and visibility.
 * `m_lastText` ties replies to the text they were asked for.
 */
#include "features/prescriptions/prescription_allergy_alert.h"

#include "core/api/prescription/prescription_api.h"
#include "core/async/while_alive.h"
#include "core/state/notifier.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/prescriptions/models/prescription_texts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Shorter texts are not sent; "ab" clears the warning, while "abc" is checked.
constexpr int allergyCheckMinLength = 3;

} // namespace

PrescriptionAllergyAlert::PrescriptionAllergyAlert(
    QString patientId, Notifier* edits, TextSource prescriptionText, QWidget* parent)
    : QFrame(parent)
    , m_patientId(std::move(patientId))
    , m_text(std::move(prescriptionText))
    , m_pause(std::chrono::milliseconds(700))
    , m_title(new QLabel(this))
    , m_message(new QLabel(this))
    , m_retry(makeTextButton(QStringLiteral("Tentar de novo"), this))
{
    setObjectName(QStringLiteral("prescriptionAllergyAlert"));
    QColor fill = appColors().danger;
    fill.setAlphaF(0.08);
    QColor border = appColors().danger;
    border.setAlphaF(0.4);
    // The selector names this frame, so the labels and the button inside do not inherit the border
    // and fill.
    setStyleSheet(
        QStringLiteral("#prescriptionAllergyAlert { background: %1; border: 1px solid %2; border-radius: 8px; }")
            .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    auto* icon = new QLabel(this);
    icon->setPixmap(themedIcon(QStringLiteral("warning_amber"), appColors().danger).pixmap(22, 22));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setProperty("textRole", QStringLiteral("subtitle"));
    // Medication and allergy names come from the service, so they are shown literally and not read
    // as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setProperty("textRole", QStringLiteral("caption"));
    texts->addWidget(m_title);
    texts->addWidget(m_message);
    row->addLayout(texts, 1);
    m_retry->setObjectName(QStringLiteral("allergyCheckRetry"));
    connect(m_retry, &QPushButton::clicked, this, [this] { check(true); });
    row->addWidget(m_retry, 0, Qt::AlignVCenter);
    setEdits(edits);
    redraw();
}

// The old connection is dropped first, or edits from both sources would trigger checks. A null
// source is accepted: nothing is listened to, but one check is still scheduled.
void PrescriptionAllergyAlert::setEdits(Notifier* edits)
{
    disconnect(m_editsConnection);
    m_edits = edits;
    if (edits)
        m_editsConnection = connect(edits, &Notifier::changed, this, &PrescriptionAllergyAlert::schedule);
    schedule();
}

void PrescriptionAllergyAlert::schedule()
{
    // The text is read when the pause ends, not here, so the check sees the latest wording.
    m_pause.call([this] { check(false); });
}

void PrescriptionAllergyAlert::check(bool force)
{
    const QString text = m_text ? m_text().trimmed() : QString();
    // The same text is not sent twice in a row, unless its check failed.
    if (text == m_lastText && !force && !m_failed)
        return;
    // Set before the short-text exit as well, so a reply still on its way for the longer text no
    // longer matches and cannot bring the warning back.
    m_lastText = text;
    if (text.size() < allergyCheckMinLength) {
        m_hits.clear();
        m_failed = false;
        redraw();
        return;
    }
    // Hits and failure stay as they are while waiting, so a warning already on screen remains
    // until the answer comes.
    whileAlive(
        this, readProvider(prescriptionApiProvider).prescriptionAllergyCheck(m_patientId, text),
        [this, text](JsonList hits) {
            // An answer for a text since changed is dropped.
            if (text != m_lastText)
                return;
            m_hits = hits;
            m_failed = false;
            redraw();
        },
        [this, text](std::exception_ptr) {
            if (text != m_lastText)
                return;
            m_failed = true;
            redraw();
        });
}

void PrescriptionAllergyAlert::redraw()
{
    m_retry->setVisible(m_failed);
    if (m_failed) {
        m_title->setText(QStringLiteral("Não foi possível verificar alergias"));
        m_message->setText(QStringLiteral("Confira as alergias na ficha do paciente antes de gerar a receita."));
    } else if (!m_hits.isEmpty()) {
        m_title->setText(QStringLiteral("Paciente com alergia registrada"));
        m_message->setText(allergyHitsText(m_hits));
    }
    const bool warns = hasWarning();
    // isHidden() reflects this widget's own flag, whereas isVisible() would also be false under a
    // hidden parent and signal changes that did not happen. The flag is read before setVisible()
    // changes it.
    const bool changed = warns != !isHidden();
    setVisible(warns);
    if (changed)
        Q_EMIT warningChanged();
}

} // namespace oravela

#include "moc_prescription_allergy_alert.cpp"
