/*
 * Defines the factory of each optional component; each returns a new instance of the component's
 * inert implementation declared in the header.
 */
#include "core/OptionalComponents.hpp"

namespace vxl {

#define VXL_FACTORY(Interface, Impl, Factory) \
  std::unique_ptr<Interface> Factory() { return std::make_unique<Impl>(); }

VXL_FACTORY(IVoxilRandom, CRandom, CreateRandom)
VXL_FACTORY(IVoxilGDIPlus, CGDIPlus, CreateGDIPlus)
VXL_FACTORY(IVoxilWebcam, CWebcam, CreateWebcam)
VXL_FACTORY(IVoxilARMarker, CARMarker, CreateARMarker)
VXL_FACTORY(IVoxilKinect, CKinect, CreateKinect)
VXL_FACTORY(IVoxilMesh, CMesh, CreateMesh)
VXL_FACTORY(IVoxilRenderer, CRenderer, CreateRenderer)
VXL_FACTORY(IVoxilScene, CScene, CreateScene)
VXL_FACTORY(IVoxilAsset, CAsset, CreateAsset)

#undef VXL_FACTORY

}  // namespace vxl
