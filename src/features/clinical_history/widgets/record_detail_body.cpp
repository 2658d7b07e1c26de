/*
 * Builds the read-only body of a record, either as one box per section or, when the entry yields
 * no sections, as a single preview of its stored body. Both paths wrap their preview through
 * selectableBody, so each text has its own selection area and a selection stays within one
 * section.
 */
#include "features/clinical_history/widgets/record_detail_body.h"

#include "core/json/json_read.h"
#include "core/rich_text/rich_text_content.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/clinical_history/models/record_sections.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The text a body was written as: a copy of a selection in it keeps that text's line breaks.
std::optional<QString> bodySourceText(const QString& stored)
{
    const QString text = stored.trimmed();
    // Blank text has no source: a body of only spaces and line breaks trims to nothing and gives
    // nullopt. Plain text such as "a", a line break and "b" is returned with its break, while HTML
    // is first flattened to plain text.
    if (text.isEmpty())
        return std::nullopt;
    return RichTextContent::looksLikeHtml(text) ? RichContentPreview::htmlToPlainText(text) : text;
}

// The body in a selection area of its own, which knows its source text.
ReliableSelectionArea* selectableBody(RichContentPreview* preview, const QString& stored, QWidget* parent)
{
    auto* area = new ReliableSelectionArea(preview, bodySourceText(stored), parent);
    area->setObjectName(QStringLiteral("recordBodySelection"));
    return area;
}

} // namespace

RecordDetailBody::RecordDetailBody(const QJsonObject& entry, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recordDetailBody"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const QList<RecordSection> sections = recordDetailSections(entry);
    // Without sections the body is shown whole, and its `body_delta` goes to the preview beside
    // the stored text. The early return keeps the layout to this one widget.
    if (sections.isEmpty()) {
        const QString stored = readText(entry, u"body");
        auto* body = new RichContentPreview(stored, entry.value(u"body_delta"), {}, this);
        body->setObjectName(QStringLiteral("recordBodyPreview"));
        column->addWidget(selectableBody(body, stored, this));
        return;
    }
    for (const RecordSection& section : sections)
        column->addWidget(buildSection(section));
}

QWidget* RecordDetailBody::buildSection(const RecordSection& section)
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("recordSection"));
    // The `#recordSection` selector limits the border to this frame; a bare rule would be
    // inherited by the labels and preview inside it. It matches by object name, so the name set
    // above must stay the same.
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
    // The pixmap is drawn for the widget's current pixel ratio, so the size of 16 stays sharp on
    // scaled screens.
    icon->setPixmap(iconPixmap(iconName, appColors().inkMuted, 16, devicePixelRatioF()));
    head->addWidget(icon);
    auto* title = new QLabel(section.title, box);
    // QLabel guesses the format by default, so a title containing markup would be rendered as rich
    // text; this shows it literally.
    title->setTextFormat(Qt::PlainText);
    title->setObjectName(QStringLiteral("recordSectionTitle"));
    QFont font = title->font();
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    head->addWidget(title, 1);
    rows->addLayout(head);
    // A section carries only text, so a null value stands where the whole body would pass its
    // delta.
    auto* text = new RichContentPreview(section.text, QJsonValue(), {}, box);
    text->setObjectName(QStringLiteral("recordSectionText"));
    rows->addWidget(selectableBody(text, section.text, box));
    return box;
}

} // namespace oravela

#include "moc_record_detail_body.cpp"
