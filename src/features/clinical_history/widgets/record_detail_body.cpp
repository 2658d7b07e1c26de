#include "features/clinical_history/widgets/record_detail_body.h"

#include "core/json/json_read.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/clinical_history/models/record_sections.h"

#include <QFrame>
#include <QHBoxLayout>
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
    for (const RecordSection& section : sections)
        column->addWidget(buildSection(section));
}

QWidget* RecordDetailBody::buildSection(const RecordSection& section)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("recordSection"));
    box->setStyleSheet(QStringLiteral("#recordSection { border: 1px solid %1; border-radius: 8px; }")
                           .arg(appColors().borderSoft.name()));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(12, 10, 12, 10);
    rows->setSpacing(6);
    auto* head = new QHBoxLayout;
    head->setSpacing(6);
    auto* icon = new QLabel(box);
    icon->setObjectName(QStringLiteral("recordSectionIcon"));
    const QString iconName = recordSectionIcon(section.title);
    icon->setProperty("iconName", iconName);
    icon->setPixmap(iconPixmap(iconName, appColors().inkMuted, 16, devicePixelRatioF()));
    head->addWidget(icon);
    auto* title = new QLabel(section.title, box);
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("recordSectionTitle"));
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    head->addWidget(title, 1);
    rows->addLayout(head);
    auto* text = new RichContentPreview(section.text, QJsonValue(), {}, box);
    text->setObjectName(QStringLiteral("recordSectionText"));
    rows->addWidget(text);
    return box;
}

} // namespace oravela

#include "moc_record_detail_body.cpp"
