// The important-information bar as a reader without write access meets it: values cut after 90 characters
// with "… ver tudo" opening the whole value, empty values as "-", and no pencil to edit.

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/medical_records/models/important_info.h"
#include "features/medical_records/widgets/patient_important_info_bar.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class PatientImportantInfoBarTest : public ScreenTest
{
};

TEST_F(PatientImportantInfoBarTest, AReaderSeesCutValuesWholeOnAskingAndNoPencil)
{
    const QString ninety(90, u'a');
    const QString longer = QString(90, u'b') + QStringLiteral("c fim");
    auto* bar = show(new PatientImportantInfoBar(
        { { "id", 9 }, { "blood_type", "  A positivo " }, { "allergies", ninety }, { "medications_in_use", longer } },
        false));
    EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("importantInfoEdit")), nullptr) << "read-only";
    const auto value = [bar](const char* key) {
        return bar->findChild<QLabel*>(QStringLiteral("importantInfoValue_") + QString::fromLatin1(key))->text();
    };
    EXPECT_EQ(value("blood_type"), u"A positivo") << "a stored type outside the eight shows as written, trimmed";
    EXPECT_EQ(value("allergies"), ninety) << "90 characters show whole";
    EXPECT_EQ(bar->findChild<QPushButton*>(QStringLiteral("importantInfoMore_allergies")), nullptr);
    EXPECT_EQ(value("medications_in_use"), QString(90, u'b'));
    EXPECT_EQ(value("important_notes"), u"-");
    QStringList icons;
    for (const ImportantInfoItem& item : importantInfoItems()) {
        icons.append(item.icon);
        EXPECT_TRUE(hasIcon(item.icon)) << item.icon.toStdString();
    }
    EXPECT_EQ(icons, QStringList({ "bloodtype_outlined", "warning_amber", "medication_outlined", "info_outline" }))
        << "the outlined shapes";
    grabToPng(bar, "patient_important_info_bar");

    ASSERT_TRUE(click(bar, QString::fromUtf8("… ver tudo")));
    AppDialog* whole = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (whole = visibleDialog<AppDialog>()) != nullptr; }));
    EXPECT_EQ(whole->findChild<QLabel*>(QStringLiteral("importantInfoWholeValue"))->text(), longer);
    EXPECT_TRUE(shows(whole, QString::fromUtf8("Medicações em uso")));
    ASSERT_TRUE(click(whole, QStringLiteral("Fechar")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
}

} // namespace
