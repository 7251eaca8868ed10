// The program's own picture picker, for a device without the system's: the folder combo (the
// current folder and its ancestors), the list of its subfolders and nine previews of its pictures
// in rows of three beside a scroll bar. The tree it walks holds only the folders from the root to
// the current one and that folder's entries. Where the next picker opens (the folder last entered
// through the list, or the folder of the picture last picked) is kept for the run of the program.
#pragma once

#include "app/core/ScreenBitmap.h"
#include "app/dialogs/ImageTreeNode.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"

#include <filesystem>
#include <string>

class ProgramServices;

// One preview: shows the preview its node keeps, or nothing without one.
class CImagePreviewButton : public ui::OwnerDrawnButton {
public:
    void SetNode(ImageTreeNode* node) { m_node = node; }
    ImageTreeNode* GetNode() const { return m_node; }
    void DrawItem(ui::Painter& painter, const ui::ButtonState& state) override;

private:
    ImageTreeNode* m_node = nullptr; // owned by the picker's tree
};

class CPhotoSelectorDialog : public ui::Dialog {
public:
    // The program's main window is the parent.
    // REQUIRES: the services outlive the dialog.
    explicit CPhotoSelectorDialog(ProgramServices& services, ui::Window* parent = nullptr);
    ~CPhotoSelectorDialog() override;

    // The picked picture's device path; empty until one is picked.
    std::u16string GetSelectedPath() const { return m_selectedPath; }
    // The file it is on this machine.
    std::filesystem::path GetSelectedHostPath() const { return m_selectedHostPath; }
    // Where the next picker opens.
    virtual void SetLastFolder(const std::u16string& path);
    static std::u16string LastFolder();

    bool OnInitDialog() override;
    void OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar) override;

    // ---- What the picker shows, for its tests ----
    // Index 0 to 8; any other index gives preview 8.
    CImagePreviewButton* GetPreviewButton(int index) const;
    const ImageTreeNode* CurrentFolder() const { return m_currentFolder; }
    int FirstImageIndex() const { return m_firstImageIndex; }

private:
    void OnFolderComboChange();
    void OnFolderListChange();
    void PickImage(const ImageTreeNode* node);
    void FillFolderCombo();
    void FillFolderList();
    void FillPreviews();
    void UpdatePreviewScrollBar();
    void OpenPath(std::u16string_view path);
    void ShowFolder(ImageTreeNode* folder);
    void PlaceFolderList();

    ProgramServices& m_services;
    DisplayInfo m_display;
    ImageTreeNode m_rootNode;
    ImageTreeNode* m_currentFolder = nullptr;
    std::u16string m_selectedPath;
    std::filesystem::path m_selectedHostPath;
    int m_firstImageIndex = 0; // always a multiple of 3
};

// The system's picture picker: 0 when the device has none, as here (the program's own picker
// serves then); otherwise 1, with the path picked or left empty.
int PickPictureFile(ui::Window& frame, std::u16string& path);

// The folder part of a path, without the last backslash; empty when there is none.
std::u16string GetFolderOfPath(std::u16string_view path);
