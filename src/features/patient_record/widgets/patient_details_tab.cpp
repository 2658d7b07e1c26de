#include "features/patient_record/widgets/patient_details_tab.h"

#include "core/rich_text/rich_text_content.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/patient_record/models/patient_sheet_values.h"
#include "features/patient_record/models/patient_timeline_filter.h"
#include "features/patients/patient_file_link.h"

#include <QFrame>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMargins>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int detailsWideFrom = 960;

// A narrow sheet gives its boxes a little more of the width.
QMargins detailsPadding(int width) { return width >= 600 ? QMargins(16, 16, 16, 16) : QMargins(12, 12, 12, 12); }
// Longer than any value a field holds: a longer text from the service is cut, so it cannot stretch the sheet.
constexpr qsizetype detailsLongestValue = 300;

QWidget* detailsValue(const PatientSheetField& field, QWidget* box)
{
    if (field.file)
        return new PatientFileLink(*field.file, box);
    if (field.rich && !field.value.trimmed().isEmpty()) {
        auto* rich = new RichContentPreview(
            field.stored.isString() ? field.stored.toString() : QString(), field.stored, std::nullopt, box);
        rich->setObjectName(QStringLiteral("patientSheetRichValue"));
        return rich;
    }
    QString text = field.value.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("—");
    if (text.size() > detailsLongestValue)
        text = text.left(detailsLongestValue) + u'…';
    auto* value = new QLabel(text, box);
    value->setObjectName(QStringLiteral("patientSheetValue"));
    // The service's text, never markup.
    value->setTextFormat(Qt::PlainText);
    value->setWordWrap(true);
    // A word longer than the column is clipped rather than widening the sheet.
    value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

QWidget* detailsFieldBox(const PatientSheetField& field, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("patientSheetField"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);
    auto* label = new QLabel(field.label, box);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textRole", QStringLiteral("caption"));
    QWidget* value = detailsValue(field, box);
    column->addWidget(label);
    column->addWidget(value);
    return box;
}

QString detailsText(const QJsonObject& patient, const char* key)
{
    const QJsonValue value = patient.value(QLatin1String(key));
    return value.isString() ? value.toString() : value.toVariant().toString();
}

} // namespace

PatientDetailsTab::PatientDetailsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("patientDetailsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(scroll);
    auto* inner = new QWidget(scroll);
    m_inner = new QVBoxLayout(inner);
    m_inner->setContentsMargins(0, 0, 0, 24);
    m_inner->setSpacing(16);
    m_card = new AppSurfaceCard(inner);
    m_inner->addWidget(m_card);
    m_inner->addStretch(1);
    scroll->setWidget(inner);
}

void PatientDetailsTab::setPatient(const QJsonObject& patient, const JsonList& customFields)
{
    m_patient = patient;
    m_customFields = customFields;
    rebuild();
}

void PatientDetailsTab::setInsuranceSection(QWidget* section)
{
    delete m_insurance.data();
    m_insurance = section;
    // Until the sheet is drawn it waits, unseen, with the tab.
    section->setParent(this);
    section->hide();
    if (!m_patient.isEmpty())
        rebuild();
}

void PatientDetailsTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int columns = event->size().width() >= detailsWideFrom ? 3 : 2;
    if (columns != m_columns)
        rebuild();
    else
        m_card->setPadding(detailsPadding(event->size().width()));
}

QString PatientDetailsTab::masked(const QString& key, const QString& value) const
{
    return patientPiiDisplayValue(m_patient, key, value);
}

QWidget* PatientDetailsTab::section(
    const QString& title, const QList<PatientSheetField>& fields, int columns, QWidget* parent) const
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(title, box);
        heading->setProperty("textRole", QStringLiteral("subtitle"));
        column->addWidget(heading);
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    int row = 0;
    int at = 0;
    for (const PatientSheetField& field : fields) {
        const int span = std::min(field.span, columns);
        if (at + span > columns) {
            ++row;
            at = 0;
        }
        grid->addWidget(detailsFieldBox(field, box), row, at, 1, span);
        at += span;
    }
    column->addLayout(grid);
    return box;
}

void PatientDetailsTab::addTags(QVBoxLayout* column, QWidget* parent) const
{
    const QJsonArray tags = m_patient.value(u"tags").toArray();
    if (tags.isEmpty())
        return;
    auto* heading = new QLabel(QStringLiteral("Tags"), parent);
    heading->setProperty("textRole", QStringLiteral("caption"));
    column->addWidget(heading);
    auto* row = new QWidget(parent);
    auto* flow = new FlowLayout(row);
    for (const QJsonValue& tag : tags)
        flow->addWidget(new AppBadge(tag.toString(), BadgeTone::sage, {}, row));
    column->addWidget(row);
}

void PatientDetailsTab::rebuild()
{
    m_columns = width() >= detailsWideFrom ? 3 : 2;
    const int columns = m_columns;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("patientSheet"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const auto add = [column, content](QWidget* block) {
        if (column->count() > 0)
            column->addWidget(new DividerLine(content));
        column->addWidget(block);
    };
    const QJsonObject& p = m_patient;
    add(section(QStringLiteral("Dados pessoais"),
        { { QStringLiteral("Nº do prontuário"), detailsText(p, "record_number") },
            { QStringLiteral("CPF"),
                masked(QStringLiteral("cpf"), AppMasks::formatDocument(detailsText(p, "document"))) },
            { QStringLiteral("RG"), masked(QStringLiteral("rg"), detailsText(p, "rg")) },
            { QStringLiteral("Nascimento"), patientSheetDate(detailsText(p, "birth_date")) },
            { QStringLiteral("Gênero"), patientSheetGender(detailsText(p, "gender")) },
            { QStringLiteral("Nome da mãe"), detailsText(p, "mother_name") } },
        columns, content));
    add(section(QStringLiteral("Contato"),
        { { QStringLiteral("E-mail"), masked(QStringLiteral("email"), detailsText(p, "email")) },
            { QStringLiteral("Telefone"), masked(QStringLiteral("phone"), patientPhoneText(p)) },
            { QStringLiteral("WhatsApp"), masked(QStringLiteral("whatsapp"), patientWhatsappText(p)) } },
        columns, content));
    add(section(QStringLiteral("Endereço"),
        { { QStringLiteral("CEP"), detailsText(p, "cep") },
            { QStringLiteral("Logradouro"), detailsText(p, "street"), columns == 3 ? 2 : 1 },
            { QStringLiteral("Número"), detailsText(p, "number") },
            { QStringLiteral("Complemento"), detailsText(p, "complement") },
            { QStringLiteral("Bairro"), detailsText(p, "neighborhood") },
            { QStringLiteral("Cidade"), detailsText(p, "city") }, { QStringLiteral("UF"), detailsText(p, "state") } },
        columns, content));
    add(section(QStringLiteral("Convênio e origem"),
        { { QStringLiteral("Convênio"), detailsText(p, "insurance_name") },
            { QStringLiteral("Carteirinha"), masked(QStringLiteral("cpf"), detailsText(p, "insurance_card_number")) },
            { QStringLiteral("Como conheceu"), detailsText(p, "how_found") } },
        columns, content));
    if (m_insurance) {
        // Moved into the new content before the old one goes, so the block and its loaded cards survive.
        m_insurance->setParent(content);
        add(m_insurance);
        m_insurance->show();
    }
    const QList<PatientSheetField> custom = patientCustomSheetFields(p, m_customFields);
    if (!custom.isEmpty())
        add(section(QStringLiteral("Campos personalizados"), custom, columns, content));
    addTags(column, content);
    const QString notes = RichTextContent::plainTextFromStored(p.value(u"notes"), detailsText(p, "notes")).trimmed();
    if (!notes.isEmpty()) {
        PatientSheetField field { QStringLiteral("Notas"), notes, 1, true };
        field.stored = p.value(u"notes");
        add(section(QStringLiteral("Observações"), { field }, 1, content));
    }
    if (const std::optional<QDateTime> created = serviceClinicTime(p.value(u"created_at")))
        add(section(QString(),
            { { QStringLiteral("Cadastrado em"), created->toString(QStringLiteral("dd/MM/yyyy HH:mm")), columns } },
            columns, content));
    m_card->setPadding(detailsPadding(width()));
    m_card->setContent(content);
}

} // namespace oravela

#include "moc_patient_details_tab.cpp"
