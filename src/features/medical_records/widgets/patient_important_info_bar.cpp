/*
 * Draws a card with one captioned value for each important-info item and, for a user who may
 * write, a button that opens the editor. What is shown comes from the stored patient and the write
 * flag alone, and the constructor, a differing setPatient and a saved edit all end in the same
 * full rebuild.
 */
#include "features/medical_records/widgets/patient_important_info_bar.h"

#include "core/async/while_alive.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/medical_records/models/important_info.h"
#include "features/medical_records/widgets/important_info_edit_dialog.h"
#include "features/medical_records/widgets/important_info_value_dialog.h"
#include "features/medical_records/widgets/record_icon_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PatientImportantInfoBar::PatientImportantInfoBar(const QJsonObject& patient, bool canWrite, QWidget* parent)
    : QWidget(parent)
    , m_patient(patient)
    , m_canWrite(canWrite)
{
    setObjectName(QStringLiteral("patientImportantInfoBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(this);
    card->setPadding({ 16, 12, 8, 12 });
    layout->addWidget(card);
    m_content = new QWidget(card);
    card->setContent(m_content);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// An equal patient with equal rights keeps the present widgets. This also ends the round trip when
// an owner answers patientChanged by handing the same patient back.
void PatientImportantInfoBar::setPatient(const QJsonObject& patient, bool canWrite)
{
    if (patient == m_patient && canWrite == m_canWrite)
        return;
    m_patient = patient;
    m_canWrite = canWrite;
    rebuild();
}

// The cast holds because the constructor gives m_content a QHBoxLayout. Taking an item out of a
// layout does not free its widget, so both are deleted. The widgets go at once, so this must not
// run directly inside a signal of the edit button or of a value's link.
void PatientImportantInfoBar::rebuild()
{
    auto* row = static_cast<QHBoxLayout*>(m_content->layout());
    while (QLayoutItem* old = row->takeAt(0)) {
        delete old->widget();
        delete old;
    }
    auto* items = new QWidget(m_content);
    auto* flow = new FlowLayout(items, 24, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const ImportantInfoItem& info : importantInfoItems())
        flow->addWidget(item(info.key, info.label, info.icon, items));
    // The values take the spare width; the edit button keeps its own at the top right.
    row->addWidget(items, 1);
    if (m_canWrite) {
        auto* edit = new RecordIconButton(
            QStringLiteral("edit"), QStringLiteral("Editar informações importantes"), 16, m_content);
        edit->setObjectName(QStringLiteral("importantInfoEdit"));
        connect(edit, &QAbstractButton::clicked, this, &PatientImportantInfoBar::editAll);
        row->addWidget(edit, 0, Qt::AlignTop);
    }
}

QWidget* PatientImportantInfoBar::item(const QString& key, const QString& label, const QString& icon, QWidget* parent)
{
    const QColor muted = appColors().inkMuted;
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("importantInfoItem_") + key);
    box->setMaximumWidth(340);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* glyph = new QLabel(box);
    glyph->setPixmap(iconPixmap(icon, muted, 18));
    row->addWidget(glyph, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* caption = new QLabel(label, box);
    caption->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(caption);
    const QString value = importantInfoValue(m_patient, key);
    const ImportantInfoPreview preview = importantInfoPreview(value);
    auto* text = new QLabel(box);
    text->setObjectName(QStringLiteral("importantInfoValue_") + key);
    text->setWordWrap(true);
    // The escaping comes before the line breaks are turned into tags, or those tags would be
    // escaped too: "<5 mg" shows as typed. The arg call binds to the link's literal only, so a
    // "%1" inside the patient's text is left alone.
    if (preview.truncated) {
        // The link follows the cut characters on their line; the value itself stays plain text (escaped).
        showOwnMarkup(text,
            preview.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))
                + QStringLiteral("<a href=\"more\" style=\"color: %1; text-decoration: underline;\">… ver tudo</a>")
                      .arg(currentAccent().primary.name()));
        text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        // The handler keeps its own copy of the full value, as it runs long after this method has
        // returned.
        connect(text, &QLabel::linkActivated, this,
            [this, label, value] { whileAlive(this, showImportantInfoValue(this, label, value), [] {}); });
    } else {
        text->setTextFormat(Qt::PlainText);
        text->setText(preview.text);
    }
    column->addWidget(text);
    row->addLayout(column, 1);
    return box;
}

// The two outcomes are tested apart, so a lost answer is announced even when nothing came back as
// saved. The stored patient is replaced before the redraw, which reads it, and before the signal.
void PatientImportantInfoBar::editAll()
{
    whileAlive(this, showImportantInfoEditor(this, m_patient), [this](const ImportantInfoEditOutcome& outcome) {
        if (outcome.mayHaveChanged)
            Q_EMIT patientMayHaveChanged();
        if (!outcome.saved)
            return;
        m_patient = *outcome.saved;
        rebuild();
        Q_EMIT patientChanged(*outcome.saved);
    });
}

} // namespace oravela

#include "moc_patient_important_info_bar.cpp"
