! Reads each case line with the compiler's own list-directed read and prints what it got, so the test can
! compare our reader item by item. A case line is a pattern digit, one blank, then the record.
program list_read_reference
  implicit none
  character(len=400) :: line, rec
  character(len=37) :: kw, s2
  character(len=10) :: unit
  character(len=1) :: suffix
  real :: v
  integer :: i, j, k, ios, lu
  logical :: l1, l2
  open(newunit=lu, file='cases.txt', status='old', action='read')
  do
    read(lu, '(A)', iostat=ios) line
    if (ios /= 0) exit
    rec = line(3:)
    select case (line(1:1))
    case ('1')
      kw = 'preset'; v = -9999.0; unit = 'preset'; suffix = '-'
      read(rec, *, iostat=ios) kw, v, unit, suffix
      write(*, '(I0)') ios
      write(*, '(A)') '[' // trim(kw) // ']'
      write(*, '(ES25.16)') v
      write(*, '(A)') '[' // trim(unit) // ']'
      write(*, '(A)') '[' // suffix // ']'
    case ('2')
      i = -1; j = -2; k = -3
      read(rec, *, iostat=ios) i, j, k
      write(*, '(I0)') ios
      write(*, '(I0)') i
      write(*, '(I0)') j
      write(*, '(I0)') k
    case ('3')
      l1 = .false.; l2 = .true.
      read(rec, *, iostat=ios) l1, l2
      write(*, '(I0)') ios
      write(*, '(L1)') l1
      write(*, '(L1)') l2
    case ('4')
      kw = 'preset'; s2 = 'preset'
      read(rec, *, iostat=ios) kw, s2
      write(*, '(I0)') ios
      write(*, '(A)') '[' // trim(kw) // ']'
      write(*, '(A)') '[' // trim(s2) // ']'
    end select
  end do
end program list_read_reference
