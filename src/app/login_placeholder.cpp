/*
 * Stacks the brand mark, a gap of 24 and the title in one column, all within the constructor;
 * nothing changes afterwards.
 */
#include "app/login_placeholder.h"

#include "core/desktop/app_icon.h"

#include <QLabel>
#include <QVBoxLayout>

namespace oravela {

namespace {

constexpr int logoSize = 208;

} // namespace

LoginPlaceholder::LoginPlaceholder(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("loginPlaceholder"));
    setAutoFillBackground(true);

    auto* logo = new QLabel(this);
    logo->setPixmap(brandMarkPixmap(logoSize));
    // Keeps the label at 208 by 208 whatever the pixmap's own size hint.
    logo->setFixedSize(logoSize, logoSize);

    auto* name = new QLabel(QStringLiteral("Oravela"), this);
    name->setProperty("textRole", QStringLiteral("title"));
    name->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(this);
    // Paired with the stretch at the end, this keeps the column centred vertically.
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(24);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addStretch();
}

LoginPlaceholder::~LoginPlaceholder() = default;

} // namespace oravela
