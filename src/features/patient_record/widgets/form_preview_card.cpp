/*
 * Builds a read-only preview of a form as a rounded card with a caption on top, the form's content
 * in the middle and a closing note below. The constructor lays out the card and has `buildBody`
 * produce the content, which in turn calls `buildField` for each field. Everything is built once
 * from the JSON passed in and no form is kept, so showing another form takes a new card. Only the
 * background and border are drawn by hand, in `paintEvent`.
 */
#include "features/patient_record/widgets/form_preview_card.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/patient_record/models/send_form_rules.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An empty `role` leaves the `textRole` property unset instead of setting it to an empty string.
QLabel* formPreviewText(const QString& text, const QString& role, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // The form's name, messages and questions are the clinic's typing, never markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

QLabel* formPreviewHeading(const QString& text, QWidget* parent)
{
    QLabel* label = formPreviewText(text, {}, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

} // namespace

// With `fill` the body goes into a scroll area that takes the spare height; without it the card
// grows with its content. A null `form` is treated as an empty object, so the body still gets its
// fallback title and a message.
FormPreviewCard::FormPreviewCard(
    const std::optional<QJsonObject>& form, bool previewUnavailable, bool fill, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("formPreviewCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setSpacing(4);
    auto* eye = new QLabel(this);
    eye->setPixmap(iconPixmap(u"visibility_outlined", appColors().inkMuted, 18));
    header->addWidget(eye);
    header->addWidget(formPreviewText(QStringLiteral("Prévia do formulário"), QStringLiteral("muted"), this), 1);
    column->addLayout(header);
    column->addSpacing(8);
    // The body is created without a parent because its owner depends on `fill`: `setWidget` hands
    // it to the scroll area, otherwise `setParent` gives it to the card. Both branches must adopt
    // it, or it would leak.
    QWidget* body = buildBody(form.value_or(QJsonObject {}), previewUnavailable);
    if (fill) {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the body follow the viewport's width, which the wrapping labels need to break their
        // lines instead of being cut off, as the horizontal bar is off.
        scroll->setWidgetResizable(true);
        scroll->setObjectName(QStringLiteral("formPreviewScroll"));
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Keeps the text 12 pixels clear of the vertical bar, which is always shown.
        body->setContentsMargins(0, 0, 12, 0);
        scroll->setWidget(body);
        column->addWidget(scroll, 1);
    } else {
        body->setParent(this);
        column->addWidget(body);
    }
    column->addSpacing(4);
    column->addWidget(formPreviewText(
        QStringLiteral("A resposta será vinculada automaticamente a este paciente."), QStringLiteral("muted"), this));
}

QWidget* FormPreviewCard::buildBody(const QJsonObject& form, bool previewUnavailable)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The fallback applies when `name` is missing or not a string; an empty string is kept as it
    // is.
    column->addWidget(formPreviewHeading(form.value(u"name").toString(QStringLiteral("Formulário selecionado")), body));
    const QString welcome = form.value(u"welcome_message").toString();
    if (!welcome.isEmpty())
        column->addWidget(formPreviewText(welcome, {}, body));
    const QString description = form.value(u"description").toString();
    if (!description.isEmpty())
        column->addWidget(formPreviewText(description, QStringLiteral("caption"), body));
    column->addSpacing(8);
    const JsonList fields = sendFormFields(form);
    // Tested before the empty list, so a preview that could not be loaded is not reported as a
    // form without fields.
    if (previewUnavailable) {
        column->addWidget(formPreviewText(
            QStringLiteral("A prévia não pôde ser carregada. Você ainda pode abrir o formulário completo."),
            QStringLiteral("muted"), body));
    } else if (fields.isEmpty()) {
        column->addWidget(
            formPreviewText(QStringLiteral("Este formulário ainda não tem campos."), QStringLiteral("muted"), body));
    } else {
        for (const QJsonObject& field : fields) {
            column->addWidget(buildField(field, body));
            column->addSpacing(4);
        }
    }
    // Takes up the spare height, so the content stays at the top when the scroll area is taller
    // than it.
    column->addStretch();
    return body;
}

// A field of type `section` becomes a bare heading over the fields that follow; other types get a
// frame with their label and hint.
QWidget* FormPreviewCard::buildField(const QJsonObject& field, QWidget* parent)
{
    if (field.value(u"field_type").toString() == u"section")
        return formPreviewHeading(field.value(u"label").toString(QStringLiteral("Campo")), parent);
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("formPreviewField"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(10, 6, 10, 6);
    column->setSpacing(2);
    column->addWidget(formPreviewText(sendFormFieldLabel(field), QStringLiteral("muted"), frame));
    auto* hint = new ElidedLabel(sendFormFieldHint(field), frame);
    hint->setColor(appColors().inkMuted);
    column->addWidget(hint);
    return frame;
}

void FormPreviewCard::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appColors().borderSoft, 1));
    painter.setBrush(appColors().background);
    // The half-pixel inset centres the 1-pixel pen inside the widget: at 200 by 100 the outline
    // runs from 0.5 to 199.5 across and to 99.5 down, so no side is clipped.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The base class paints on this same widget, and only one painter may be active on it at a
    // time, so this one ends first.
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace oravela

#include "moc_form_preview_card.cpp"
