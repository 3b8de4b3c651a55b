# Sources of src/platform/physics
list(APPEND TOLVARO_SOURCES
    src/platform/physics/body_link.cpp
    src/platform/physics/box_collider_2d.cpp
    src/platform/physics/box_collider_3d.cpp
    src/platform/physics/circle_collider_2d.cpp
    src/platform/physics/collider_2d.cpp
    src/platform/physics/collider_picker.cpp
    src/platform/physics/contact_recorder.cpp
    src/platform/physics/distance_joint_2d.cpp
    src/platform/physics/hinge_joint_2d.cpp
    src/platform/physics/physics_components.cpp
    src/platform/physics/physics_world.cpp
    src/platform/physics/polygon_collider_2d.cpp
    src/platform/physics/rigid_body_2d.cpp
)
