#pragma once

#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/state/load_state.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLabel;
class QListView;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace oravela {

class ErrorState;

class AppIconButton;
class ClinicalPhotoActions;
class ClinicalPhotoDelegate;
class ClinicalPhotoFolderTree;
class ClinicalPhotoListModel;
class FlowLayout;

// What the signed-in user may do with a patient's clinical photos.
struct ClinicalPhotoRights
{
    bool canEdit = false; // move photos, manage folders, open the folder trash
    bool canAdd = false; // upload photos, create folders
    bool canDelete = false; // delete photos and folders

    static ClinicalPhotoRights of(const UserMap& user);
};

// What one load of the gallery brings.
struct ClinicalPhotoGalleryData
{
    JsonList photos;
    JsonList folders;
    // The service's file storage switch; only asked for users who may upload.
    std::optional<bool> storageEnabled;
};

// A patient's clinical photos: the folder tree beside a gallery of one folder at a time (or the loose
// photos), filtered by days, sorted by date, as tiles or a list, with selection, comparison, a large
// viewer, upload, move and delete, and the folders' own actions.
class PatientPhotosPanel : public QWidget
{
    Q_OBJECT

public:
    PatientPhotosPanel(QString patientId, ClinicalPhotoRights rights, QWidget* parent = nullptr);
    ~PatientPhotosPanel() override;

    void load();
    const std::optional<QString>& openFolderId() const { return m_openFolder; }
    const QStringList& selection() const { return m_selection; }
    JsonList visiblePhotos() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    QWidget* buildToolbar();
    QWidget* buildFilterCard();
    QWidget* buildGallery();
    QListView* buildView(ClinicalPhotoDelegate* delegate, const QString& name);
    void redraw();
    void redrawToolbar();
    void redrawGallery();
    void redrawTree();
    void connectTree(ClinicalPhotoFolderTree* tree, const std::function<void()>& first);
    void applyWidthClass();
    void openFolderSheet();
    void layoutGrid();
    void openFolder(std::optional<QString> folderId);
    void onPhotoClicked(int row, int part, QPoint globalPos, bool grid);
    void toggleSelection(const QJsonObject& photo);
    void showPhotoMenu(const QJsonObject& photo, QPoint globalPos, bool grid);
    QCoro::Task<> pickFilterDate(bool from);
    void openUpload();
    const JsonList& photos() const;
    const JsonList& folders() const;

    QString m_patientId;
    ClinicalPhotoRights m_rights;
    LoadState<ClinicalPhotoGalleryData> m_state;
    std::optional<QString> m_openFolder;
    int m_tileSize = 160;
    bool m_grid = true;
    bool m_newestFirst = true;
    bool m_filtersShown = false;
    std::optional<QDate> m_from;
    std::optional<QDate> m_to;
    QStringList m_selection;

    ClinicalPhotoActions* m_actions = nullptr;
    QStackedWidget* m_body = nullptr;
    ErrorState* m_loadError = nullptr;
    ClinicalPhotoFolderTree* m_tree = nullptr;
    QWidget* m_treeCard = nullptr;
    QPushButton* m_folderButton = nullptr;
    QWidget* m_toolbar = nullptr;
    FlowLayout* m_toolbarLayout = nullptr;
    QWidget* m_filterCard = nullptr;
    QPushButton* m_fromButton = nullptr;
    QPushButton* m_toButton = nullptr;
    QStackedWidget* m_gallery = nullptr;
    ClinicalPhotoListModel* m_model = nullptr;
    ClinicalPhotoDelegate* m_tileDelegate = nullptr;
    ClinicalPhotoDelegate* m_rowDelegate = nullptr;
    QListView* m_gridView = nullptr;
    QListView* m_listView = nullptr;
    QLabel* m_emptyText = nullptr;
    QAbstractButton* m_emptyUpload = nullptr;
};

// The panel for the signed-in user's rights, as the record pages host it.
QWidget* createPatientPhotosPanel(const QString& patientId, QWidget* parent = nullptr);

} // namespace oravela
