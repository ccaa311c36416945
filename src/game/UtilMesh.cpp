#include "src/game/UtilMesh.h"

#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

void UtilMesh::CombineMesh(engine::Object& root, std::shared_ptr<engine::Material> material) {
    // 1., 2. Every mesh with its matrix; the sources keep their meshes alive until the merge.
    std::vector<engine::Object*> sources;
    std::vector<std::shared_ptr<engine::Mesh>> keep;
    std::vector<engine::Mesh::CombineInstance> parts;
    // The merged mesh is drawn by the root's own transform, so each part goes into the root's
    // space (its world matrix seen from the root): the merged picture stays exactly where the
    // pieces were, also when the root itself is moved, turned or scaled.
    const glm::mat4 rootFromWorld = root.transform().worldToLocalMatrix();
    root.ForEachInTree([&](engine::Object& o) {
        auto* filter = o.GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh()) return;
        keep.push_back(filter->sharedMesh());
        parts.push_back({filter->sharedMesh().get(), rootFromWorld * o.transform().localToWorldMatrix()});
        if (&o != &root) sources.push_back(&o);
    });
    for (engine::Object* o : sources) o->SetActive(false);
    // 3. One new mesh on the root. A root with a mesh of its own keeps its holder, which now
    // shows the merged mesh (its own part included); hiding the root would hide the result.
    auto combined = std::make_shared<engine::Mesh>();
    combined->SetName(root.name() + " (combined)");
    combined->Combine(parts);
    auto* filter = root.GetComponent<engine::MeshFilter>();
    if (!filter) filter = root.AddComponent<engine::MeshFilter>();
    filter->SetSharedMesh(std::move(combined));
    // 4. Its renderer.
    auto* renderer = root.GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = root.AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
}
