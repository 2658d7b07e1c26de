// The gallery's rules without widgets: which photos a folder and a range of days show and in what order,
// the folder tree's rows, what is compared, the texts under photos and the compare views' zoom.

#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/clinical_media/models/clinical_photo_gallery.h"
#include "features/clinical_media/models/clinical_photo_zoom.h"

#include "service_fixture.h"

#include <QJsonArray>

using namespace oravela;

namespace {

// A photo as the service would send it, cut down to the three keys the gallery's rules read. Left
// out, the folder is JSON null, which makes the photo a loose one. The date is a QJsonValue so
// that a case can pass null or text that is no date.
QJsonObject photo(int id, const QJsonValue& date, const QJsonValue& folder = QJsonValue())
{
    return QJsonObject { { "id", id }, { "photo_date", date }, { "folder_id", folder } };
}

QStringList ids(const JsonList& photos)
{
    QStringList out;
    for (const QJsonObject& p : photos)
        out.append(QString::number(p.value(u"id").toInt()));
    return out;
}

// Photos 1 to 5 are loose, 6 and 7 lie in folder 9, whose id comes once as a number and once as
// text. Photo 2 was taken at 22:30 UTC, which is 19:30 on the same 5 March at the clinic, so it
// shares its day with photo 1 and sorts as the later of the two.
const JsonList photos { photo(1, QStringLiteral("2024-03-05")), photo(2, QStringLiteral("2024-03-05T22:30:00Z")),
    photo(3, QStringLiteral("2024-03-04")), photo(4, QJsonValue()), photo(5, QStringLiteral("ontem")),
    photo(6, QStringLiteral("2024-03-06"), 9), photo(7, QStringLiteral("2024-03-01"), QStringLiteral("9")) };

// Date-times are read on the clinic's clock (UTC−3 here), whatever the computer's zone.
class ClinicalPhotoGallery : public tests::ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }
};

TEST_F(ClinicalPhotoGallery, VisiblePhotosFollowFolderDaysAndOrder)
{
    struct Case
    {
        const char* name;
        ClinicalPhotoView view;
        QStringList expected;
    };
    const QDate day(2024, 3, 5);
    // A view is the folder, the first day, the last day and whether the newest come first. Photos
    // 4 and 5 keep the order of the list in both directions, so sorting one way and reversing the
    // result would fail the second case.
    const Case cases[] = {
        // Undated and unreadable dates count as the oldest.
        { "loose, newest first", { std::nullopt, {}, {}, true }, { "2", "1", "3", "4", "5" } },
        { "loose, oldest first", { std::nullopt, {}, {}, false }, { "4", "5", "3", "1", "2" } },
        { "one day: the whole day", { std::nullopt, day, day, true }, { "2", "1" } },
        { "from after to: nothing", { std::nullopt, day, day.addDays(-1), true }, {} },
        { "only a to day", { std::nullopt, {}, day.addDays(-1), true }, { "3", "4", "5" } },
        { "a folder by number or text id", { QStringLiteral("9"), {}, {}, false }, { "7", "6" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(visibleClinicalPhotos(photos, c.view)), c.expected) << c.name;
    // The count takes no range of days, so the undated photo 4 and the unreadable photo 5 are
    // among the five loose ones.
    EXPECT_EQ(clinicalPhotosInFolder(photos, std::nullopt), 5);
    EXPECT_EQ(clinicalPhotosInFolder(photos, QStringLiteral("9")), 2);
}

TEST_F(ClinicalPhotoGallery, FolderTreeIsDepthFirstFromTheTop)
{
    // The rows come from the parent ids: 5 hangs from 2, which hangs from 1. Folder 4 names a
    // parent that is not in the list, and folder 6 sits at the top without a name.
    const JsonList folders {
        QJsonObject { { "id", 1 }, { "name", "Face" }, { "parent_id", QJsonValue() } },
        QJsonObject { { "id", 2 }, { "name", "Testa" }, { "parent_id", 1 } },
        QJsonObject { { "id", 3 }, { "name", "Corpo" }, { "parent_id", QJsonValue() } },
        QJsonObject { { "id", 4 }, { "name", "Órfã" }, { "parent_id", 77 } },
        QJsonObject { { "id", 5 }, { "name", "Queixo" }, { "parent_id", 2 } },
        QJsonObject { { "id", 6 }, { "name", QJsonValue() }, { "parent_id", QJsonValue() } },
    };
    QStringList rows;
    for (const ClinicalPhotoFolderRow& row : clinicalPhotoFolderRows(folders))
        rows.append(QStringLiteral("%1:%2").arg(row.folder.value(u"name").toString()).arg(row.depth));
    // Depth starts at 1 and a folder's descendants come before its next sibling, so "Queixo"
    // precedes "Corpo". The folder with the absent parent gets no row, while the nameless one
    // keeps its row with an empty name.
    EXPECT_EQ(rows, (QStringList { "Face:1", "Testa:2", "Queixo:3", "Corpo:1", ":1" }));
    EXPECT_EQ(clinicalPhotoFolderName(folders, QStringLiteral("2")), u"Testa");
    // The name falls back to "Soltas" in three situations: a folder whose name is null, an id that
    // is not in the list, and no folder at all.
    EXPECT_EQ(clinicalPhotoFolderName(folders, QStringLiteral("6")), u"Soltas");
    EXPECT_EQ(clinicalPhotoFolderName(folders, QStringLiteral("99")), u"Soltas");
    EXPECT_EQ(clinicalPhotoFolderName(folders, std::nullopt), u"Soltas");
}

TEST_F(ClinicalPhotoGallery, ComparedPairIsTheTwoCandidatesOldestFirst)
{
    const JsonList all { photo(1, QStringLiteral("2024-03-05")), photo(2, QStringLiteral("2024-01-05"), 9),
        photo(3, QStringLiteral("2024-02-05")) };
    struct Case
    {
        const char* name;
        JsonList visible;
        QStringList selected;
        std::optional<QStringList> expected;
    };
    // A selection decides alone once it holds something: two selected photos are found among all
    // of them even if the open folder shows just one, and one or three selected give no pair. With
    // nothing selected, exactly two visible photos make the pair.
    const Case cases[] = {
        { "no selection, two visible", { all.at(0), all.at(2) }, {}, QStringList { "3", "1" } },
        { "no selection, three visible", all, {}, std::nullopt },
        { "one selected", all, { "1" }, std::nullopt },
        { "two selected in different folders", { all.at(0) }, { "1", "2" }, QStringList { "2", "1" } },
        { "three selected", all, { "1", "2", "3" }, std::nullopt },
    };
    for (const Case& c : cases) {
        const auto pair = clinicalPhotoComparePair(all, c.visible, c.selected);
        // Ends the test on a mismatch, so the expected value below is not read when it is empty.
        ASSERT_EQ(pair.has_value(), c.expected.has_value()) << c.name;
        if (pair) {
            EXPECT_EQ(ids({ pair->first, pair->second }), *c.expected) << c.name;
        }
    }
}

TEST_F(ClinicalPhotoGallery, TextsUnderPhotos)
{
    // The region carries spaces that the texts must trim, and the null description must add
    // neither a part nor a separator.
    const QJsonObject lone { { "photo_date", "2024-03-05" }, { "region", "  Face " }, { "before_after", "after" },
        { "description", QJsonValue() } };
    EXPECT_EQ(clinicalPhotoLightboxBand({ lone }, 0), u"1/1  ·  05/03/2024 · Face · Depois");
    EXPECT_EQ(clinicalPhotoCompareCaption(lone, QStringLiteral("Antes")), u"Antes · 05/03/2024 · Face");
    // Neither the date nor the before/after value can be read here, so both drop out and the
    // description is what remains.
    const QJsonObject undated { { "photo_date", "março" }, { "description", " Retorno " }, { "before_after", "x" } };
    EXPECT_EQ(clinicalPhotoDetails(undated), u"Retorno");
    EXPECT_EQ(clinicalPhotoCompareCaption(undated, QStringLiteral("Depois")), u"Depois");
    EXPECT_EQ(clinicalPhotoTileCaption(undated), u"Retorno");
    EXPECT_EQ(clinicalPhotoTileCaption(lone), u"Face");
    EXPECT_EQ(clinicalPhotoRowSubtitle(lone), u"05/03/2024 · Face · Depois");
}

TEST(ClinicalPhotoZoom, WheelStepsStayBetweenOneAndSixAboutThePointer)
{
    QTransform zoom;
    // A step inwards multiplies the scale by 1.1, so five steps give 1.1 to the fifth power,
    // 1.61051.
    const QList<qreal> up { 1.1, 1.21, 1.331, 1.4641, 1.61051 };
    for (const qreal expected : up) {
        zoom = clinicalPhotoWheelZoom(zoom, QPointF(40, 30), false);
        EXPECT_NEAR(clinicalPhotoZoomScale(zoom), expected, 1e-9);
        EXPECT_NEAR(zoom.map(zoom.inverted().map(QPointF(40, 30))).x(), 40, 1e-9);
    }
    // The content point under the pointer stays under it.
    const QPointF under = zoom.inverted().map(QPointF(100, 80));
    // The point was taken through the inverse of the zoom before this step, so mapping it with the
    // zoom after the step must land on the same pointer position.
    const QTransform next = clinicalPhotoWheelZoom(zoom, QPointF(100, 80), false);
    EXPECT_NEAR(next.map(under).x(), 100, 1e-9);
    EXPECT_NEAR(next.map(under).y(), 80, 1e-9);
    // Forty steps are far more than needed to reach either limit: unbounded, forty steps inwards
    // from 1 would give about 45, yet the scale must stop at exactly 6.
    for (int step = 0; step < 40; ++step)
        zoom = clinicalPhotoWheelZoom(zoom, QPointF(10, 10), true);
    EXPECT_DOUBLE_EQ(clinicalPhotoZoomScale(zoom), 1.0);
    for (int step = 0; step < 40; ++step)
        zoom = clinicalPhotoWheelZoom(zoom, QPointF(10, 10), false);
    EXPECT_DOUBLE_EQ(clinicalPhotoZoomScale(zoom), 6.0);
    // The split moves by the drag divided by the width: 40 of 400 adds 0.1 to 0.5. A drag of 900
    // either way would leave the view, so the result is held between 0 and 1.
    EXPECT_DOUBLE_EQ(clinicalPhotoDraggedSplit(0.5, -900, 400), 0.0);
    EXPECT_DOUBLE_EQ(clinicalPhotoDraggedSplit(0.5, 900, 400), 1.0);
    EXPECT_DOUBLE_EQ(clinicalPhotoDraggedSplit(0.5, 40, 400), 0.6);
}

} // namespace
