#pragma once

#include "core/api/write_action.h"
#include "features/print_templates/models/print_template_layout.h"
#include "features/print_templates/widgets/preview_sheet.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace oravela {

class AppIconButton;
class BusySpinner;
class PrintTemplateLivePreview;
class PrintTemplateTabs;

// The full-window editor of one print template: the editing tabs beside a live preview of the sheet
// (side by side from 900 px wide, the preview above the tabs when narrower). Nothing is sent before
// "Salvar"; leaving drops what was not saved. While a save runs the editor is locked and cannot be left.
class PrintTemplateBuilderScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideBySideFrom = 900;

    explicit PrintTemplateBuilderScreen(QString templateId, QWidget* parent = nullptr);
    ~PrintTemplateBuilderScreen() override;

    bool isLoading() const { return m_loading; }
    bool isSaving() const { return m_saving; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    const PrintTemplateLayout& layout() const { return m_layout; }
    bool storageEnabled() const { return m_storageEnabled; }
    bool isSideBySide() const { return m_sideBySide; }
    PrintTemplateTabs* tabs() const { return m_tabs; }
    PrintTemplateLivePreview* preview() const { return m_preview; }
    QPushButton* saveButton() const { return m_save; }
    // The images the preview draws now, band ratios included.
    PrintPreviewImages previewImages() const;

    void save();
    void close();

Q_SIGNALS:
    void navigationRequested(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTopBar();
    QCoro::Task<> load();
    QCoro::Task<> saveTask();
    QCoro::Task<QHash<QString, std::optional<QString>>> uploadImages();
    void showEditor();
    QWidget* buildWristbandForm();
    void changed();
    void imageChanged(const QString& key);
    PreviewImage imageFor(const QString& key) const;
    void arrange();
    void refreshButtons();

    QString m_templateId;
    PrintTemplateLayout m_layout;
    bool m_storageEnabled = false;
    bool m_loading = true;
    bool m_saving = false;
    // Kept while a save's answer is unknown, so "Salvar" again repeats its uploads and write under their keys.
    WriteAction m_writes;
    bool m_sideBySide = true;
    std::optional<QString> m_loadError;
    QHash<QString, QImage> m_pickedImages;
    AppIconButton* m_close = nullptr;
    QLabel* m_title = nullptr;
    QPushButton* m_save = nullptr;
    BusySpinner* m_saveSpinner = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_editor = nullptr;
    QBoxLayout* m_split = nullptr;
    QWidget* m_panel = nullptr;
    QScrollArea* m_previewPane = nullptr;
    PrintTemplateTabs* m_tabs = nullptr;
    PrintTemplateLivePreview* m_preview = nullptr;
};

} // namespace oravela
