#include "features/patient_record/widgets/form_preview_placeholder.h"

#include "core/theme/app_colors.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

FormPreviewPlaceholder::FormPreviewPlaceholder(const QString& text, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("sendFormPreviewEmpty"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("textRole", QStringLiteral("muted"));
    column->addWidget(label);
}

void FormPreviewPlaceholder::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(appColors().borderSoft, 1));
    painter.setBrush(appColors().background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.end();
    QFrame::paintEvent(event);
}

} // namespace oravela

#include "moc_form_preview_placeholder.cpp"
