#pragma once

#include "core/rich_text/rich_text_content.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/rich_text/rich_text_clipboard.h"
#include "core/widgets/rich_text/rich_text_inserts.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QFrame;
class QPushButton;
class QMimeData;
class QVBoxLayout;

namespace oravela {

class DeltaTextDocument;
class DocumentTableData;
class RichTextEdit;
class RichTextCompactPreview;
class RichTextEmbedObject;
class RichTextSurfaceMirror;
class RichTextToolbar;

// A button a screen adds to the editor's toolbar.
struct RichTextToolbarButton
{
    QString icon;
    QString tooltip;
    std::function<void()> action;
};

struct RichTextEditorOptions
{
    bool readOnly = false;
    QString placeholder = {};
    int minHeight = 120;
    std::optional<int> maxHeight = {};
    bool expands = false;
    bool showFontFamily = false;
    bool showFontSize = false;
    bool denseToolbar = false;
    QList<RichTextToolbarButton> extraToolbarButtons = {};
    bool autoFocus = false;
    bool showLink = false;
    bool allowImages = false;
    bool allowTables = false;
    // On a compact window: a card with the text that opens a full editing page, instead of the editor.
    bool compactPreview = false;
    QString fullScreenTitle = QStringLiteral("Editar texto");
    // Shown at the right end of the toolbar row (ownership taken).
    QList<QWidget*> toolbarTrailing = {};
};

// The rich-text editor: a toolbar over a text surface editing the caller's controller. The controller
// stays the caller's (created, read and disposed by the screen); every change typed, formatted, pasted
// or undone reaches it at once, so the screen reads `body`/`body_delta` from it at save time. The
// static reading and writing functions of RichTextContent are reachable through this class's name.
class RichTextEditor : public QWidget, public RichTextContent
{
    Q_OBJECT

public:
    // Under this width the narrow toolbar, with its menus, replaces the wide one.
    static constexpr int kWideToolbarWidth = 1200;

    RichTextEditor(RichTextController* controller, RichTextEditorOptions options, QWidget* parent = nullptr);
    ~RichTextEditor() override;

    // Control characters of a placeholder shown as blanks.
    static QString safePlaceholder(const QString& placeholder);

    RichTextController* controller() const { return m_controller; }
    const RichTextEditorOptions& options() const { return m_options; }
    RichTextEdit* textEdit() const { return m_edit; }
    DeltaTextDocument* textDocument() const { return m_document; }
    RichTextToolbar* toolbar() const { return m_toolbar; }
    QPushButton* imageButton() const { return m_imageButton; }
    QPushButton* tableButton() const { return m_tableButton; }
    RichTextEmbedObject* embedView() const { return m_embeds; }
    RichTextCompactPreview* compactPreview() const { return m_compact; }
    // True while the compact card stands in for the editor.
    bool isShowingPreview() const;
    bool isReadOnly() const;

    // Formatting the selection (a collapsed selection formats what is typed next).
    QJsonObject currentStyle() const;
    void format(const QString& key, const QJsonValue& value);
    void toggleInline(const QString& key);
    void toggleLine(const QString& key, const QJsonValue& value);
    void toggleChecklist();
    void toggleHighlight();
    void changeIndent(int step);
    void clearFormat();
    void undo();
    void redo();
    QCoro::Task<> pickColor(bool background);
    QCoro::Task<> editLink();

    // Commands of the insert buttons.
    QCoro::Task<> pickImage() { return m_insertCommands.pickImage(); }
    void insertImage(const QString& source);
    void insertEmbedAtSelection(const QJsonObject& embed, TextSelection selection);

    // The full editing page on the same controller.
    QCoro::Task<> openFullScreenEditor();

    void toggleFormatPainter();
    bool isFormatPainterOn() const { return m_painterStyle.has_value(); }

signals:
    // The selection or its formats changed: the toolbar redraws its states.
    void styleChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildToolbarRow();
    void updatePresentation();
    void connectController();
    void followReadOnly();
    bool enterOnEmptyListItem();
    void paintSelection();
    void clearPageSelection();
    bool canChange() const;

    QPointer<RichTextController> m_controller;
    RichTextEditorOptions m_options;
    QVBoxLayout* m_layout = nullptr;
    RichTextToolbar* m_toolbar = nullptr;
    QPushButton* m_imageButton = nullptr;
    QPushButton* m_tableButton = nullptr;
    QWidget* m_inserts = nullptr;
    QWidget* m_toolbarRow = nullptr;
    QWidget* m_trailing = nullptr;
    RichTextCompactPreview* m_compact = nullptr;
    // The application window whose width decides between the editor and the compact card.
    QPointer<QWidget> m_watchedWindow;
    QFrame* m_body = nullptr;
    RichTextEdit* m_edit = nullptr;
    DeltaTextDocument* m_document = nullptr;
    RichTextEmbedObject* m_embeds = nullptr;
    RichTextSurfaceMirror* m_mirror = nullptr;
    RichTextClipboard m_clipboard { *this };
    RichTextInserts m_insertCommands { *this };
    std::optional<QJsonObject> m_painterStyle;
    bool m_painting = false;
};

} // namespace oravela
