/*
 * Walks a tree of folders and shows one of them at a time. OnInitDialog roots the tree in the
 * device's folder and follows the remembered path down. The combo leads back up and the list leads
 * down; both read the folder reached and end in ShowFolder, which refills every control from
 * m_currentFolder. The previews hold bare pointers to nodes of the tree, so ShowFolder has to
 * follow each change of the nodes before a preview is drawn or clicked. Clicking a preview stores
 * the device path and the host path and closes the dialog.
 */
#include "app/dialogs/PhotoSelectorDialog.h"

#include "app/core/PreviewPaging.h"
#include "app/services/ProgramServices.h"
#include "app/resources/DialogIds.h"

#include "platform/device/DeviceRoot.h"
#include "platform/device/TextEncoding.h"
#include "platform/ui/Application.h"

#include <algorithm>

namespace {

// For the run of the program only.
std::u16string s_lastPhotoFolder;

// Counts the ancestors, so the root is 0 and "\A\B" is 2. The combo stores the same number with
// each of its items, which lets OnFolderComboChange subtract one from the other.
int DepthOf(const ImageTreeNode& node)
{
    int depth = 0;
    for (const ImageTreeNode* up = node.GetParent(); up; up = up->GetParent())
        ++depth;
    return depth;
}

} // namespace

void CImagePreviewButton::DrawItem(ui::Painter& painter, const ui::ButtonState&)
{
    const gdi::Dib* thumbnail = m_node ? m_node->GetThumbnail() : nullptr;
    if (!thumbnail)
        return;
    const gdi::Size size = ClientSize();
    // Copies pixel for pixel without scaling, because FillPreviews had the thumbnail made for this
    // button's client size.
    painter.DrawPixels(*thumbnail, gdi::Rect::FromSize({}, size), {0, 0});
}

CPhotoSelectorDialog::CPhotoSelectorDialog(ProgramServices& services, ui::Window*)
    : ui::Dialog(IDD_PHOTO_SELECTOR), m_services(services)
{
    for (int id : kPhotoPreviewIds)
        BindControl(id, std::make_unique<CImagePreviewButton>());
    MapNotification(IDC_PHOTO_FOLDER_COMBO, ui::Notification::SelectionChanged,
                    [this] { OnFolderComboChange(); });
    MapNotification(IDC_PHOTO_FOLDER_LIST, ui::Notification::SelectionChanged,
                    [this] { OnFolderListChange(); });
    // Only the index is captured. The node is looked up at the click, since scrolling and changing
    // folder give the same button other nodes.
    for (int i = 0; i < kPreviewCount; ++i)
        MapCommand(kPhotoPreviewIds[i], [this, i] { PickImage(GetPreviewButton(i)->GetNode()); });
    MapCommand(IDC_PHOTO_CANCEL, [this] { OnCancel(); });
}

CPhotoSelectorDialog::~CPhotoSelectorDialog() = default;

void CPhotoSelectorDialog::SetLastFolder(const std::u16string& path)
{
    s_lastPhotoFolder = path;
}

std::u16string CPhotoSelectorDialog::LastFolder()
{
    return s_lastPhotoFolder;
}

CImagePreviewButton* CPhotoSelectorDialog::GetPreviewButton(int index) const
{
    if (index < 0 || index >= kPreviewCount)
        index = kPreviewCount - 1;
    return GetControlAs<CImagePreviewButton>(kPhotoPreviewIds[index]);
}

void CPhotoSelectorDialog::PlaceFolderList()
{
    // The drop-down is as tall as the toolkit draws one line, which on a small screen reaches
    // below the list's top in the template: the list then starts under it, its bottom kept.
    ui::Control* combo = GetControl(IDC_PHOTO_FOLDER_COMBO);
    ui::Control* list = GetControl(IDC_PHOTO_FOLDER_LIST);
    if (!combo || !list)
        return;
    const int comboBottom = combo->RectInParent().bottom;
    gdi::Rect place = list->RectInParent();
    // Nothing moves when the list already starts below the combo, nor when the combo reaches the
    // list's bottom, where a new top would leave no height. With a combo ending at 30, a list from
    // 24 to 90 becomes 30 to 90.
    if (place.top >= comboBottom || place.bottom <= comboBottom)
        return;
    place.top = comboBottom;
    list->Move(place);
}

bool CPhotoSelectorDialog::OnInitDialog()
{
    ui::WaitCursor wait;
    ShowSoftKeyBar(false);
    PlaceFolderList();
    // Needed before ShowFolder, since FillPreviews hands it to each thumbnail it loads.
    m_display = m_services.GetDisplayInfo();
    m_rootNode.SetName(u"My Device");
    m_rootNode.SetPathPart(u"\\");
    m_rootNode.SetIsFolder(true);
    const device::DeviceRoot* root = m_services.Root();
    if (root)
        m_rootNode.SetHostFolder(root->HostFolder());
    // Set before OpenPath, which starts its descent from the current folder.
    m_currentFolder = &m_rootNode;
    // Without a device there is nothing to list: the picker shows an empty root.
    if (root)
        m_rootNode.ScanFolder();
    OpenPath(s_lastPhotoFolder);
    m_selectedPath.clear();
    m_selectedHostPath.clear();
    ShowFolder(m_currentFolder);
    return true;
}

// Goes down as far as the names still lead to folders and stops quietly at the first that does
// not. PickImage stores the path of the picture itself: for "\A\p.jpg" the folder A is opened,
// p.jpg is no folder, and the picker stays at A.
void CPhotoSelectorDialog::OpenPath(std::u16string_view path)
{
    // Without this the first name would be the empty one before the leading backslash.
    if (!path.empty() && path.front() == u'\\')
        path.remove_prefix(1);
    while (!path.empty()) {
        const size_t end = path.find(u'\\');
        const std::u16string_view name = path.substr(0, end);
        // The last name has no backslash after it. Adding 1 to npos would wrap to 0 and give the
        // same path again, so the loop would never end.
        path = end == std::u16string_view::npos ? std::u16string_view() : path.substr(end + 1);
        ImageTreeNode* folder = m_currentFolder->FindFolder(name);
        if (!folder)
            return;
        // Read before the next turn, which looks for its name among these children.
        folder->ScanFolder();
        m_currentFolder = folder;
    }
}

void CPhotoSelectorDialog::FillFolderCombo()
{
    auto* combo = GetControlAs<ui::DropDownList>(IDC_PHOTO_FOLDER_COMBO);
    if (!combo)
        return;
    combo->Clear();
    std::vector<const ImageTreeNode*> line;
    // Collected from the current folder upwards and then reversed, so the position in the line is
    // the depth, with the root at 0.
    for (const ImageTreeNode* node = m_currentFolder; node; node = node->GetParent())
        line.push_back(node);
    std::reverse(line.begin(), line.end());
    for (size_t depth = 0; depth < line.size(); ++depth) {
        std::u16string text;
        line[depth]->BuildDisplayName(text);
        text += line[depth]->GetName();
        const int item = combo->AddItem(device::ToUtf8(text));
        combo->SetItemData(item, static_cast<int64_t>(depth));
    }
    combo->SetSelection(combo->Count() - 1);
}

void CPhotoSelectorDialog::FillFolderList()
{
    auto* list = GetControlAs<ui::ListBox>(IDC_PHOTO_FOLDER_LIST);
    if (!list)
        return;
    list->Clear();
    const auto& children = m_currentFolder->Children();
    for (size_t i = 0; i < children.size(); ++i) {
        if (!children[i]->IsFolder())
            continue;
        // The item keeps the index among all children, pictures included, because
        // OnFolderListChange uses it directly on Children().
        const int item = list->AddItem(device::ToUtf8(children[i]->GetName()));
        list->SetItemData(item, static_cast<int64_t>(i));
    }
}

void CPhotoSelectorDialog::FillPreviews()
{
    ui::WaitCursor wait;
    // Every button lets go of its node first: the old nodes may belong to a folder that is gone,
    // and a button still empty after the loop is one to hide.
    for (int i = 0; i < kPreviewCount; ++i)
        if (CImagePreviewButton* preview = GetPreviewButton(i))
            preview->SetNode(nullptr);
    int pictureIndex = 0;
    for (const auto& child : m_currentFolder->Children()) {
        if (child->IsFolder())
            continue;
        // The index counts pictures only and moves on for those outside the page too; PreviewSlot
        // then decides which of them are shown.
        const std::optional<int> slot = PreviewSlot(pictureIndex++, m_firstImageIndex);
        CImagePreviewButton* preview = slot ? GetPreviewButton(*slot) : nullptr;
        if (!preview)
            continue;
        preview->SetNode(child.get());
        // Made once, at the preview's size: scrolling back only copies it.
        if (!child->GetThumbnail())
            child->LoadThumbnail(m_display, preview->ClientSize());
        preview->Show(true);
        preview->Invalidate();
    }
    for (int i = 0; i < kPreviewCount; ++i)
        if (CImagePreviewButton* preview = GetPreviewButton(i); preview && !preview->GetNode())
            preview->Show(false);
}

void CPhotoSelectorDialog::UpdatePreviewScrollBar()
{
    auto* bar = GetControlAs<ui::ScrollBarControl>(IDC_PHOTO_SCROLLBAR);
    if (!bar)
        return;
    const std::optional<int> maximum = PreviewScrollMaximum(m_currentFolder->GetImageCount());
    if (!maximum) {
        bar->Show(false);
        return;
    }
    bar->Show(true);
    bar->SetRange(0, *maximum);
    bar->SetPosition(m_firstImageIndex / kPreviewsPerRow);
}

void CPhotoSelectorDialog::OnScroll(ui::ScrollCode code, int position, ui::ScrollBarControl& bar)
{
    if (bar.Id() != IDC_PHOTO_SCROLLBAR)
        return;
    ui::WaitCursor wait;
    // The position is read back from the bar, and the first picture follows from it, so the index
    // stays a multiple of the row: position 2 starts at picture 6.
    bar.SetPosition(PreviewScrollPosition(code, bar.Position(), bar.Maximum(), position));
    m_firstImageIndex = bar.Position() * kPreviewsPerRow;
    FillPreviews();
}

void CPhotoSelectorDialog::ShowFolder(ImageTreeNode* folder)
{
    m_currentFolder = folder;
    // Back to the top before the previews and the scroll bar are filled, as both read this index.
    m_firstImageIndex = 0;
    FillFolderCombo();
    FillFolderList();
    FillPreviews();
    UpdatePreviewScrollBar();
}

void CPhotoSelectorDialog::OnFolderComboChange()
{
    ui::WaitCursor wait;
    auto* combo = GetControlAs<ui::DropDownList>(IDC_PHOTO_FOLDER_COMBO);
    if (!combo || combo->Selection() < 0)
        return;
    const int depth = static_cast<int>(combo->ItemData(combo->Selection()));
    ImageTreeNode* node = m_currentFolder;
    // From depth 3, choosing the item of depth 1 takes two steps up. Choosing the current folder
    // takes none, and the method then returns without reading anything.
    for (int up = DepthOf(*node) - depth; up > 0 && node->GetParent(); --up)
        node = node->GetParent();
    if (node == m_currentFolder)
        return;
    // Going up reads the folder again: what it held may have changed since.
    node->FreeChildren();
    node->ScanFolder();
    // The folder shown until now was below this node and went with its children, so
    // m_currentFolder must be replaced before anything reads it.
    ShowFolder(node);
}

void CPhotoSelectorDialog::OnFolderListChange()
{
    ui::WaitCursor wait;
    auto* list = GetControlAs<ui::ListBox>(IDC_PHOTO_FOLDER_LIST);
    if (!list || list->Selection() < 0)
        return;
    const auto index = static_cast<size_t>(list->ItemData(list->Selection()));
    const auto& children = m_currentFolder->Children();
    if (index >= children.size() || !children[index]->IsFolder())
        return;
    // From here on only the returned node may be used: the list that the reference and the index
    // refer to has been cut down.
    ImageTreeNode* entered = m_currentFolder->KeepOnlyCopyOf(*children[index]);
    entered->ScanFolder();
    ShowFolder(entered);
    // Only entering a folder through the list is remembered here; going up through the combo
    // leaves the last folder as it was.
    std::u16string path;
    entered->GetFullPath(path);
    SetLastFolder(path);
}

void CPhotoSelectorDialog::PickImage(const ImageTreeNode* node)
{
    // A preview without a picture has no node, and clicking it does nothing.
    if (!node)
        return;
    node->GetFullPath(m_selectedPath);
    m_selectedHostPath = node->HostPath();
    SetLastFolder(m_selectedPath);
    ui::Dialog::OnOK();
}

std::u16string GetFolderOfPath(std::u16string_view path)
{
    // For "\p.jpg" the last backslash is at 0, so the result is empty, just as for a path without
    // any: callers cannot tell the two apart.
    const size_t last = path.rfind(u'\\');
    if (last == std::u16string_view::npos)
        return {};
    return std::u16string(path.substr(0, last));
}
