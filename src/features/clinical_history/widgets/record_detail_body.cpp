#include "features/clinical_history/widgets/record_detail_body.h"

#include "core/json/json_read.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/clinical_history/models/record_sections.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

RecordDetailBody::RecordDetailBody(const QJsonObject& entry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordDetailBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QList<RecordSection> sections = recordDetailSections(entry);
    if (sections.isEmpty()) {
        auto* body = new RichContentPreview(readText(entry, u"body"), entry.value(u"body_delta"), {}, this);
        body->setObjectName(QStringLiteral("recordBodyPreview"));
        column->addWidget(body);
        return;
    }
    for (const RecordSection& section : sections) {
        auto* title = new QLabel(section.title, this);
        title->setTextFormat(Qt::PlainText);
        title->setObjectName(QStringLiteral("recordSectionTitle"));
        QFont font = title->font();
        font.setWeight(QFont::DemiBold);
        title->setFont(font);
        column->addWidget(title);
        auto* text = new RichContentPreview(section.text, QJsonValue(), {}, this);
        text->setObjectName(QStringLiteral("recordSectionText"));
        column->addWidget(text);
    }
}

} // namespace oravela

#include "moc_record_detail_body.cpp"
