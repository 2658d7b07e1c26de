// The top bar's user pill shows the name the service sent as text: markup in it is never rendered.

#include "features/home/profile_pill.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace oravela;

TEST(ProfilePill, TheNameIsShownAsTheTextItIs)
{
    for (const char* name : { "<b>Ana</b>", "<img src='https://exemplo.com/x.png'>", "Ana & Bia" }) {
        SCOPED_TRACE(name);
        ProfilePill pill;
        pill.setUser(QString::fromUtf8(name), QString());
        pill.setNameShown(true);
        bool found = false;
        for (const QLabel* label : pill.findChildren<QLabel*>()) {
            if (label->text() == QString::fromUtf8(name)) {
                found = true;
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
        }
        EXPECT_TRUE(found);
    }
}
