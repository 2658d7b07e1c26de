// A one-line label that cuts its text: its size follows its text and font, and the whole text shows as a
// tooltip only while it is cut.

#include "core/widgets/foundation/elided_label.h"

#include <QFont>

#include <gtest/gtest.h>

using namespace oravela;

TEST(ElidedLabelTest, SizeAndTooltipFollowTheTextAndTheFont)
{
    QWidget window;
    auto* label = new ElidedLabel(QStringLiteral("Maria Aparecida"), &window);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    window.show();
    const int fitting = label->sizeHint().width();
    label->resize(fitting, label->sizeHint().height());
    EXPECT_TRUE(label->toolTip().isEmpty()) << "the text fits at its own size";

    label->setText(QStringLiteral("Maria Aparecida da Silva Pereira"));
    EXPECT_GT(label->sizeHint().width(), fitting);
    label->resize(fitting, label->height());
    EXPECT_EQ(label->toolTip(), u"Maria Aparecida da Silva Pereira");

    label->setText(QStringLiteral("Maria"));
    label->resize(fitting, label->height());
    EXPECT_TRUE(label->toolTip().isEmpty());

    // A larger font measures the same text again.
    const int small = label->sizeHint().width();
    font.setPixelSize(28);
    label->setFont(font);
    EXPECT_GT(label->sizeHint().width(), small);
    label->resize(small, label->height());
    EXPECT_EQ(label->toolTip(), u"Maria");
}
