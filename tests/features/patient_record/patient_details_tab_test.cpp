// The record's registration sheet fed what a misbehaving service may send: markup shows as the text it is,
// and a value of thousands of characters is cut instead of stretching the sheet.

#include "features/patient_record/widgets/patient_details_tab.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace oravela;

TEST(PatientDetailsTab, ServiceTextShowsAsPlainTextAndLongValuesAreCut)
{
    const QString longName(30000, u'x');
    const QJsonObject patient { { "id", 7 }, { "full_name", "Ana" }, { "gender", "<b>Outro</b>" },
        { "email", "<a href='https://exemplo.com'>ana@exemplo.com</a>" }, { "phone", "<i>11 99999-0000</i>" },
        { "mother_name", longName } };
    PatientDetailsTab tab;
    tab.resize(1000, 700);
    tab.setPatient(patient, {});
    tab.show();
    QApplication::processEvents();
    const QList<QLabel*> values = tab.findChildren<QLabel*>(QStringLiteral("patientSheetValue"));
    ASSERT_FALSE(values.isEmpty());
    bool sawMarkup = false;
    for (const QLabel* value : values) {
        SCOPED_TRACE(value->text().left(60).toStdString());
        EXPECT_EQ(value->textFormat(), Qt::PlainText);
        EXPECT_LE(value->text().size(), 301);
        sawMarkup = sawMarkup || value->text().contains(u"<a href=");
    }
    EXPECT_TRUE(sawMarkup) << "the e-mail is shown as sent, tags included";
    EXPECT_LE(tab.sizeHint().width(), 1366);
    EXPECT_LE(tab.minimumSizeHint().width(), 1000);
}
