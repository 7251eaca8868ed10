#include "app/dialogs/ImageTreeNode.h"

#include "app/views/VOImage.h"

#include "platform/device/TextEncoding.h"
#include "platform/gdi/Painter.h"

ImageTreeNode::ImageTreeNode(const ImageTreeNode& other)
    : m_parent(other.m_parent), m_name(other.m_name), m_hostName(other.m_hostName),
      m_hostFolder(other.m_parent ? std::filesystem::path() : other.m_hostFolder),
      m_folder(other.m_folder)
{
}

ImageTreeNode::~ImageTreeNode() = default;

void ImageTreeNode::BuildPath(std::u16string& path) const
{
    if (!m_parent) {
        path = m_pathPart;
        return;
    }
    m_parent->BuildPath(path);
    path += m_name;
    path += u'\\';
}

void ImageTreeNode::GetFullPath(std::u16string& path) const
{
    if (!m_parent) {
        path.assign(1, u'\\');
        return;
    }
    m_parent->BuildPath(path);
    path += m_name;
}

void ImageTreeNode::BuildSearchPattern(std::u16string& pattern) const
{
    BuildPath(pattern);
    pattern += u"*.*";
}

void ImageTreeNode::BuildDisplayName(std::u16string& text) const
{
    for (const ImageTreeNode* up = m_parent; up; up = up->m_parent)
        text += u' ';
}

const ImageTreeNode& ImageTreeNode::Root() const
{
    const ImageTreeNode* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return *node;
}

std::filesystem::path ImageTreeNode::HostPath() const
{
    if (!m_parent)
        return m_hostFolder;
    return m_parent->HostPath() / (m_hostName.empty() ? device::ToUtf8(m_name) : m_hostName);
}

void ImageTreeNode::ScanFolder()
{
    m_imageCount = 0;
    auto search = device::FileSearch::Start(HostPath(), Root().m_hostFolder);
    if (!search)
        return;
    while (auto entry = search->Next())
        AddEntry(*entry);
}

bool ImageTreeNode::IsPictureName(std::u16string_view name)
{
    if (name.size() < 5)
        return false;
    return device::EndsWithIgnoringCase(name, u".jpg") ||
           device::EndsWithIgnoringCase(name, u".bmp") ||
           device::EndsWithIgnoringCase(name, u".gif") ||
           device::EndsWithIgnoringCase(name, u".jpeg");
}

bool ImageTreeNode::AddEntry(const device::FoundEntry& entry)
{
    if (!entry.folder && !IsPictureName(entry.name))
        return false;
    auto node = std::make_unique<ImageTreeNode>();
    node->m_parent = this;
    node->m_name = entry.name;
    node->m_hostName = entry.hostName;
    node->m_folder = entry.folder;
    auto at = m_children.begin();
    if (entry.folder) {
        // Folders ascending, an equal name after the one already there.
        while (at != m_children.end() && (*at)->m_folder && !(entry.name < (*at)->m_name))
            ++at;
    } else {
        ++m_imageCount;
        while (at != m_children.end() && (*at)->m_folder)
            ++at;
        // Pictures descending, an equal name after the one already there.
        while (at != m_children.end() && !((*at)->m_name < entry.name))
            ++at;
    }
    m_children.insert(at, std::move(node));
    return true;
}

void ImageTreeNode::FreeChildren()
{
    m_children.clear();
}

ImageTreeNode* ImageTreeNode::KeepOnlyCopyOf(const ImageTreeNode& chosen)
{
    auto copy = std::make_unique<ImageTreeNode>(chosen);
    copy->m_parent = this;
    FreeChildren();
    m_children.push_back(std::move(copy));
    return m_children.back().get();
}

ImageTreeNode* ImageTreeNode::FindFolder(std::u16string_view name) const
{
    for (const auto& child : m_children)
        if (child->m_folder && device::SameIgnoringCase(child->m_name, name))
            return child.get();
    return nullptr;
}

void ImageTreeNode::LoadThumbnail(const DisplayInfo& display, gdi::Size box)
{
    CVOImage picture;
    picture.Load(display, HostPath(), box);
    std::optional<gdi::Dib> preview = CreateScreenDIBSection(display, box.height, box.width);
    if (!preview)
        return;
    gdi::Painter painter(*preview);
    picture.DrawFit(painter);
    m_thumbnail = std::move(preview);
}
